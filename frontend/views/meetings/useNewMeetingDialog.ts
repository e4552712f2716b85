// The new-meeting dialog: its fields, the audio import with its transcription, and the creation.
import { computed, reactive, ref } from 'vue'
import { ElMessage } from 'element-plus'
import 'element-plus/es/components/message/style/css'
import { errorText } from '@/api/errors'
import { parseMeeting } from '@/api/meetings'
import { isAsrConfigured, loadAsrConfig, type AsrConfig } from '@/asr/asrConfig'
import { transcribe } from '@/asr/transcribe'
import { currentOwnerId } from '@/storage/owner'
import { MAX_AUDIO_BYTES, TEXTS, looksLikeAudio, todayUtc, validationFailure } from './meetingRules'
import { createFromSource } from './storeSource'

export interface NewMeetingHooks {
  /** Runs after a successful creation: the page refreshes and opens the meeting. */
  created: (meetingId: number) => Promise<void> | void
}

export function useNewMeetingDialog(hooks: NewMeetingHooks) {
  const open = ref(false)
  const creating = ref(false)
  const form = reactive({ title: '', meetingDate: todayUtc(), text: '', parseAfter: true })
  const audio = ref<File | null>(null)
  const transcribed = ref(false)
  const transcribing = ref(false)
  const progress = ref(0)
  const importError = ref('')
  const settings = ref<AsrConfig>(loadAsrConfig())
  const configured = ref(isAsrConfigured(settings.value))
  let generation = 0
  let clearChooser: () => void = () => undefined

  const importDisabled = computed(() => !configured.value || transcribing.value || creating.value)

  function readSettings() {
    settings.value = loadAsrConfig()
    configured.value = isAsrConfigured(settings.value)
  }

  function resetImport() {
    generation++
    audio.value = null
    transcribed.value = false
    transcribing.value = false
    progress.value = 0
    importError.value = ''
    clearChooser()
  }

  function openDialog() {
    form.title = ''
    form.text = ''
    form.meetingDate = todayUtc()
    form.parseAfter = true
    resetImport()
    readSettings()
    open.value = true
  }

  /** Any way of closing: the dialog's own close, "取消", or a finished creation. */
  function closed() {
    open.value = false
    resetImport()
  }

  async function transcribeSelected() {
    const file = audio.value
    if (!file || transcribing.value) return
    if (!isAsrConfigured(settings.value)) {
      ElMessage.warning(TEXTS.notConfigured)
      return
    }
    const mine = ++generation
    transcribing.value = true
    progress.value = 0
    importError.value = ''
    transcribed.value = false
    try {
      const result = await transcribe(file, settings.value, (p) => {
        if (mine === generation) progress.value = p
      })
      if (mine === generation && audio.value === file) {
        form.text = result.text
        transcribed.value = true
        ElMessage.success(`已转成 ${result.chars} 个字，可以检查后创建`)
      }
    } catch (e) {
      if (mine === generation) {
        importError.value = errorText(e, TEXTS.transcribeFailed)
        ElMessage.error(importError.value)
      }
    } finally {
      if (mine === generation) transcribing.value = false
    }
  }

  function chooseFile(files: FileList | File[] | null | undefined) {
    const file = files?.[0]
    if (!file) return
    resetImport()
    if (file.size > MAX_AUDIO_BYTES) {
      ElMessage.warning(TEXTS.audioTooLarge)
      return
    }
    if (file.size === 0) {
      ElMessage.warning(TEXTS.audioEmpty)
      return
    }
    if (!looksLikeAudio(file)) {
      ElMessage.warning(TEXTS.notAudio)
      return
    }
    audio.value = file
    void transcribeSelected()
  }

  async function create() {
    if (creating.value || transcribing.value) return
    const owner = currentOwnerId()
    const problem = validationFailure(form, owner)
    if (problem) {
      if (problem === TEXTS.noOwner) ElMessage.error(problem)
      else ElMessage.warning(problem)
      return
    }
    const title = form.title.trim()
    const text = form.text.trim()
    const meetingDate = form.meetingDate
    const file = audio.value && transcribed.value ? audio.value : null
    const parseAfter = form.parseAfter
    creating.value = true
    try {
      let meetingId: number
      try {
        meetingId = (await createFromSource({ title, meetingDate, text, audio: file, owner: owner! })).id
      } catch (e) {
        ElMessage.error(errorText(e, TEXTS.createFailed))
        return
      }
      if (parseAfter) {
        try {
          const { task_count } = await parseMeeting(meetingId, text, meetingDate)
          ElMessage.success(`已创建，提取出 ${task_count} 条待办`)
        } catch {
          ElMessage.warning(TEXTS.parseFailed)
        }
      } else {
        ElMessage.success('已创建')
      }
      closed()
      await hooks.created(meetingId)
    } finally {
      creating.value = false
    }
  }

  return {
    open,
    creating,
    form,
    audio,
    transcribed,
    transcribing,
    progress,
    importError,
    configured,
    importDisabled,
    openDialog,
    closed,
    resetImport,
    chooseFile,
    transcribeSelected,
    create,
    /** The dialog hands over how to empty its file chooser, so that the same file can be chosen again. */
    onClearChooser: (fn: () => void) => {
      clearChooser = fn
    },
  }
}

export type NewMeetingDialog = ReturnType<typeof useNewMeetingDialog>
