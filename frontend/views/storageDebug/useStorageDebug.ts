// The storage page's state and actions; every failure ends in a message and leaves the page usable.
import { computed, onBeforeUnmount, ref, shallowRef } from 'vue'
import { ElMessage } from 'element-plus'
import { askFirst } from '@/app/askFirst'
import { downloadBlob } from '@/app/download'
import 'element-plus/es/components/message/style/css'
import 'element-plus/es/components/message-box/style/css'
import { errorText } from '@/api/errors'
import type { DocRecord } from '@/storage/db'
import { opfsAvailable, readAudio } from '@/storage/opfs'
import { currentOwnerId } from '@/storage/owner'
import { buildArchive, EXPORT_TEXTS, importArchive, type ImportResult } from './archiveTransfer'
import {
  addLocalFile,
  bindRecord,
  clearOwnerData,
  loadRecords,
  requestPersistence,
  storageFigures,
} from './localRecords'
import { archiveFileName, usedShare } from './storageFormat'

export const STORAGE_TEXTS = {
  noOwner: '请先登录再保存到本机',
  textExists: '该原文已在本地',
  audioExists: '该录音已在本地',
  addFailed: '保存到本机失败',
  notHere: '原文不在本机',
  noAudio: '本地找不到该音频',
  readAudioFailed: '读取本机录音失败',
  exportFailed: '导出失败',
  importFailed: '导入失败',
  hashMismatch: '哈希不一致，归档可能被改动',
  created: '导入并新建了本地记录',
  bound: '原文已补回并绑定会议',
  persistFailed: '申请持久化失败',
  clearFailed: '清空本机数据失败',
  recordsFailed: '读取本机记录失败',
  figuresFailed: '读取本机存储用量失败',
  clearTitle: '清空本地数据',
  clearText: '只清当前账号在这台设备上的数据，其它账号的数据不受影响。确定继续吗？',
} as const

export function useStorageDebug() {
  const records = shallowRef<DocRecord[]>([])
  const selected = shallowRef<DocRecord | null>(null)
  const previewText = ref('')
  const previewUrl = ref('')
  const meetingIdField = ref<number | null>(1)
  const adding = ref(false)
  const importing = ref(false)
  const importResult = shallowRef<ImportResult | null>(null)
  const quota = ref(0)
  const persisted = ref(false)
  const opfs = ref(opfsAvailable())

  const total = computed(() => records.value.reduce((sum, r) => sum + (Number(r.byteSize) || 0), 0))
  const share = computed(() => usedShare(total.value, quota.value))

  function releasePreview() {
    if (previewUrl.value) URL.revokeObjectURL(previewUrl.value)
    previewUrl.value = ''
  }

  async function reloadRecords() {
    try {
      records.value = await loadRecords(currentOwnerId())
    } catch (e) {
      records.value = []
      ElMessage.error(errorText(e, STORAGE_TEXTS.recordsFailed))
    }
  }

  async function refreshFigures() {
    try {
      const f = await storageFigures()
      quota.value = f.quota
      persisted.value = f.persisted
      opfs.value = f.opfs
    } catch (e) {
      ElMessage.error(errorText(e, STORAGE_TEXTS.figuresFailed))
    }
  }

  async function reloadAll() {
    await reloadRecords()
    await refreshFigures()
  }

  async function addFile(file: File) {
    const owner = currentOwnerId()
    if (owner == null) {
      ElMessage.error(STORAGE_TEXTS.noOwner)
      return
    }
    adding.value = true
    try {
      const outcome = await addLocalFile(file, owner)
      if (outcome === 'text_exists') ElMessage.info(STORAGE_TEXTS.textExists)
      else if (outcome === 'audio_exists') ElMessage.info(STORAGE_TEXTS.audioExists)
      else await reloadAll()
    } catch (e) {
      ElMessage.error(errorText(e, STORAGE_TEXTS.addFailed))
    } finally {
      adding.value = false
    }
  }

  async function preview(record: DocRecord) {
    selected.value = record
    releasePreview()
    previewText.value = ''
    // A recording's record may also hold its transcript; the card shows what its kind says, the recording.
    if (record.kind !== 'audio') {
      previewText.value = record.text ?? ''
      return
    }
    const owner = currentOwnerId()
    if (owner == null || Number(record.ownerId) !== owner) {
      ElMessage.warning(STORAGE_TEXTS.notHere)
      return
    }
    try {
      const audio = await readAudio(record.sha256, owner)
      if (selected.value !== record) return
      if (!audio) ElMessage.warning(STORAGE_TEXTS.noAudio)
      else previewUrl.value = URL.createObjectURL(audio)
    } catch (e) {
      ElMessage.error(errorText(e, STORAGE_TEXTS.readAudioFailed))
    }
  }

  async function exportRecord(record: DocRecord) {
    try {
      const owner = currentOwnerId()
      let meetingId = record.serverMeetingId
      if (meetingId == null) {
        const field = meetingIdField.value
        // an emptied field would bind the record to nothing and break every later export of it
        if (typeof field !== 'number' || !Number.isInteger(field) || field < 1)
          throw new Error(EXPORT_TEXTS.badMeetingId)
        meetingId = field
        if (owner != null && record.docId != null) await bindRecord(record.docId, meetingId, owner)
        await reloadRecords()
      }
      const archive = await buildArchive(meetingId, owner)
      downloadBlob(archive, archiveFileName(record.sha256))
    } catch (e) {
      ElMessage.error(errorText(e, STORAGE_TEXTS.exportFailed))
    }
  }

  async function importFile(file: File) {
    importing.value = true
    try {
      const result = await importArchive(file, currentOwnerId())
      importResult.value = result
      if (result.status === 'hash_mismatch') ElMessage.error(STORAGE_TEXTS.hashMismatch)
      else if (result.status === 'invalid_archive') ElMessage.error(result.message)
      else ElMessage.success(result.status === 'created' ? STORAGE_TEXTS.created : STORAGE_TEXTS.bound)
      await reloadAll()
    } catch (e) {
      ElMessage.error(errorText(e, STORAGE_TEXTS.importFailed))
    } finally {
      importing.value = false
    }
  }

  async function askPersistence() {
    try {
      persisted.value = await requestPersistence()
      await refreshFigures()
    } catch (e) {
      ElMessage.error(errorText(e, STORAGE_TEXTS.persistFailed))
    }
  }

  async function clearAll() {
    const owner = currentOwnerId()
    if (owner == null) {
      ElMessage.error(STORAGE_TEXTS.noOwner)
      return
    }
    if (!(await askFirst(STORAGE_TEXTS.clearText, STORAGE_TEXTS.clearTitle, '确定'))) return
    try {
      await clearOwnerData(owner)
      selected.value = null
      previewText.value = ''
      releasePreview()
      importResult.value = null
    } catch (e) {
      ElMessage.error(errorText(e, STORAGE_TEXTS.clearFailed))
    }
    await reloadAll()
  }

  onBeforeUnmount(releasePreview)
  void reloadAll()

  return {
    records,
    selected,
    previewText,
    previewUrl,
    meetingIdField,
    adding,
    importing,
    importResult,
    quota,
    persisted,
    opfs,
    total,
    share,
    addFile,
    preview,
    exportRecord,
    importFile,
    askPersistence,
    clearAll,
  }
}
