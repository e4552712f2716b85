// Turning the corrected transcript into a meeting, parsing it and opening it.
import { ref, type Ref } from 'vue'
import { useRouter } from 'vue-router'
import { ElMessage } from 'element-plus'
import 'element-plus/es/components/message/style/css'
import { errorText } from '@/api/errors'
import { createMeeting, parseMeeting } from '@/api/meetings'
import type { Meeting } from '@/api/types'
import { db } from '@/storage/db'
import { findDoc } from '@/storage/attach'
import { hashText } from '@/storage/hash'
import { currentOwnerId } from '@/storage/owner'
import { countCodePoints } from '@/storage/slice'
import { defaultMeetingTitle, RECORD_TEXTS } from './recordRules'

export interface GenerateForm {
  title: string
  meetingDate: string
}

export function useGenerate(transcript: Ref<string>, recordingDigest: Ref<string>, form: GenerateForm) {
  const router = useRouter()
  const generating = ref(false)

  async function createFromTranscript(text: string, owner: number, title: string): Promise<Meeting> {
    // Text typed or pasted without a recording becomes a text source of its own, kept here like any other,
    // so the meeting's detail page finds it.
    const fromRecording = recordingDigest.value !== ''
    const sha256 = fromRecording ? recordingDigest.value : await hashText(text)
    const meeting = await createMeeting({
      title,
      meeting_date: form.meetingDate || null,
      source_kind: fromRecording ? 'audio' : 'text',
      raw_sha256: sha256,
      raw_chars: countCodePoints(text),
      segment_count: 0,
    })
    const doc = await findDoc(sha256, owner)
    if (doc?.docId != null) {
      await db.docs.update(doc.docId, { text, serverMeetingId: meeting.id, ownerId: owner })
    } else if (!fromRecording) {
      await db.docs.add({
        sha256,
        title,
        meetingDate: form.meetingDate,
        kind: 'text',
        text,
        byteSize: new TextEncoder().encode(text).length,
        createdAt: Date.now(),
        serverMeetingId: meeting.id,
        ownerId: owner,
      })
    }
    return meeting
  }

  async function generate() {
    if (generating.value) return
    const text = transcript.value.trim()
    if (text === '') {
      ElMessage.warning(RECORD_TEXTS.emptyTranscript)
      return
    }
    const owner = currentOwnerId()
    if (owner == null) {
      ElMessage.error(RECORD_TEXTS.noOwner)
      return
    }
    const title = form.title.trim() || defaultMeetingTitle(form.meetingDate)
    if (title === '') {
      ElMessage.warning(RECORD_TEXTS.noTitleOrDate)
      return
    }
    generating.value = true
    try {
      let meeting: Meeting
      try {
        meeting = await createFromTranscript(text, owner, title)
      } catch (e) {
        ElMessage.error(errorText(e, RECORD_TEXTS.generateFailed))
        return
      }
      try {
        const result = await parseMeeting(meeting.id, text, meeting.meeting_date)
        ElMessage.success(`解析完成，生成 ${result.task_count} 条待办`)
      } catch {
        ElMessage.warning(RECORD_TEXTS.parseFailed)
      }
      await router.push(`/meetings/${meeting.id}`)
    } finally {
      generating.value = false
    }
  }

  return { generating, generate }
}
