// One recording at a time: capture, the recorder, the clock and the leave guard, then storing and transcribing.
import { computed, onBeforeUnmount, ref } from 'vue'
import { ElMessage } from 'element-plus'
import 'element-plus/es/components/message/style/css'
import { errorText } from '@/api/errors'
import type { AsrConfig } from '@/asr/asrConfig'
import { transcribe } from '@/asr/transcribe'
import { db } from '@/storage/db'
import { findDoc } from '@/storage/attach'
import { hashFile } from '@/storage/hash'
import { saveAudio } from '@/storage/opfs'
import { currentOwnerId } from '@/storage/owner'
import {
  AUDIO_BITS_PER_SECOND,
  chooseMediaType,
  CLOCK_TICK_MS,
  failedForRetry,
  MAX_RECORDING_BYTES,
  RECORD_TEXTS,
  recordingExtension,
  recordingTitle,
} from './recordRules'

export type Phase = 'idle' | 'recording' | 'uploading' | 'done' | 'error'
export type Source = 'mic' | 'system'

export const EMPTY_RECORDING_TEXT = '没有录到声音，请重新录音'
export const SAVE_FAILED_TEXT = '保存录音失败'

function stopTracks(stream: MediaStream | null) {
  for (const t of stream?.getTracks() ?? []) t.stop()
}

function makeRecorder(stream: MediaStream, mimeType: string): MediaRecorder {
  try {
    return new MediaRecorder(stream, { mimeType, audioBitsPerSecond: AUDIO_BITS_PER_SECOND })
  } catch {
    try {
      return new MediaRecorder(stream, { mimeType })
    } catch {
      return new MediaRecorder(stream)
    }
  }
}

export function useRecording(settings: () => AsrConfig) {
  const phase = ref<Phase>('idle')
  const elapsed = ref(0)
  const transcript = ref('')
  const source = ref<Source>('mic')
  const progress = ref(0)
  const recordingDigest = ref('')
  const recordingSize = ref(0)
  const busy = computed(() => phase.value === 'recording' || phase.value === 'uploading')

  let recorder: MediaRecorder | null = null
  let stream: MediaStream | null = null
  let chunks: Blob[] = []
  let mediaType = ''
  let ticker: ReturnType<typeof setInterval> | null = null
  let startedAt = 0
  let starting = false
  let left = false

  const guard = (e: BeforeUnloadEvent) => {
    e.preventDefault()
    e.returnValue = RECORD_TEXTS.leaveGuard
    return RECORD_TEXTS.leaveGuard
  }

  function stopClock() {
    if (ticker !== null) clearInterval(ticker)
    ticker = null
    window.removeEventListener('beforeunload', guard)
  }

  function release() {
    stopTracks(stream)
    stream = null
  }

  async function capture(devices: MediaDevices): Promise<MediaStream | null> {
    if (source.value === 'mic') return devices.getUserMedia({ audio: true })
    if (typeof devices.getDisplayMedia !== 'function') throw new Error(RECORD_TEXTS.noDevices)
    const shared = await devices.getDisplayMedia({ video: true, audio: true })
    for (const t of shared.getVideoTracks()) t.stop()
    if (shared.getAudioTracks().length === 0) {
      stopTracks(shared)
      ElMessage.error(RECORD_TEXTS.noSystemAudio)
      return null
    }
    return shared
  }

  async function start() {
    if (busy.value || starting) return
    const devices = globalThis.navigator?.mediaDevices
    if (!devices || typeof devices.getUserMedia !== 'function') {
      ElMessage.error(RECORD_TEXTS.noDevices)
      return
    }
    const Recorder = (globalThis as { MediaRecorder?: typeof MediaRecorder }).MediaRecorder
    const type = chooseMediaType(Recorder?.isTypeSupported?.bind(Recorder))
    if (!type) {
      ElMessage.error(RECORD_TEXTS.noFormat)
      return
    }
    starting = true
    let captured: MediaStream | null = null
    try {
      captured = await capture(devices)
      if (!captured) return
      if (left) {
        stopTracks(captured)
        return
      }
      chunks = []
      mediaType = type
      const rec = makeRecorder(captured, type)
      rec.ondataavailable = (e: BlobEvent) => {
        if (e.data && e.data.size > 0) chunks.push(e.data)
      }
      rec.onstop = () => void finish()
      rec.start()
      recorder = rec
      stream = captured
    } catch (e) {
      stopTracks(captured)
      ElMessage.error(errorText(e, RECORD_TEXTS.noPermission))
      return
    } finally {
      starting = false
    }
    startedAt = Date.now()
    elapsed.value = 0
    phase.value = 'recording'
    ticker = setInterval(() => (elapsed.value = Date.now() - startedAt), CLOCK_TICK_MS)
    window.addEventListener('beforeunload', guard)
  }

  function stop() {
    if (recorder && phase.value === 'recording') recorder.stop()
  }

  async function keepDocument(sha256: string, file: File, owner: number) {
    const now = new Date()
    const existing = await findDoc(sha256, owner)
    if (existing?.docId != null) {
      await db.docs.update(existing.docId, { durationMs: elapsed.value, ownerId: owner })
      return
    }
    await db.docs.add({
      sha256,
      title: recordingTitle(now),
      meetingDate: now.toISOString().slice(0, 10),
      kind: 'audio',
      durationMs: elapsed.value,
      byteSize: file.size,
      createdAt: now.getTime(),
      ownerId: owner,
    })
  }

  async function finish() {
    elapsed.value = Date.now() - startedAt
    stopClock()
    release()
    phase.value = 'uploading'
    progress.value = 0
    try {
      const owner = currentOwnerId()
      if (owner == null) {
        phase.value = 'error'
        ElMessage.error(RECORD_TEXTS.noOwner)
        return
      }
      const file = new File(chunks, `recording.${recordingExtension(mediaType)}`, { type: mediaType })
      recordingSize.value = file.size
      if (file.size > MAX_RECORDING_BYTES) {
        phase.value = 'error'
        ElMessage.error(RECORD_TEXTS.tooLarge)
        return
      }
      // a recorder stopped at once delivers nothing; there is nothing to keep or transcribe
      if (file.size === 0) {
        phase.value = 'error'
        ElMessage.error(EMPTY_RECORDING_TEXT)
        return
      }
      try {
        const sha256 = await hashFile(file)
        recordingDigest.value = sha256
        await saveAudio(sha256, file, owner)
        await keepDocument(sha256, file, owner)
      } catch (e) {
        // not kept: the message must not say it was
        phase.value = 'error'
        const why = errorText(e, '')
        ElMessage.error(why ? `${SAVE_FAILED_TEXT}：${why}` : SAVE_FAILED_TEXT)
        return
      }
      try {
        const result = await transcribe(file, { ...settings() }, (p) => (progress.value = p))
        transcript.value = result.text
        phase.value = 'done'
        ElMessage.success(RECORD_TEXTS.transcribed)
      } catch (e) {
        phase.value = 'error'
        ElMessage.error(failedForRetry(errorText(e, RECORD_TEXTS.transcribeFailed)))
      }
    } finally {
      recorder = null
      chunks = []
    }
  }

  onBeforeUnmount(() => {
    left = true
    // the stopped recording still finishes: it is stored and transcribed after the page is gone
    if (recorder && phase.value === 'recording') recorder.stop()
    stopClock()
    release()
  })

  return { phase, elapsed, transcript, source, progress, recordingDigest, recordingSize, busy, start, stop }
}
