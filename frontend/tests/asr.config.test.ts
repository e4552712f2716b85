import { beforeEach, describe, expect, it } from 'vitest'
import { ASR_CONFIG_KEY, DEFAULT_ASR_CONFIG, isAsrConfigured, loadAsrConfig, saveAsrConfig } from '@/asr/asrConfig'

const D = DEFAULT_ASR_CONFIG

beforeEach(() => localStorage.clear())

describe('transcription settings', () => {
  it.each([
    ['nothing stored', null, { ...D }, false],
    ['an empty text', '', { ...D }, false],
    ['broken JSON', '{"apiKey":', { ...D }, false],
    ['a JSON array', '[1,2]', { ...D }, false],
    [
      'all four',
      '{"baseUrl":"http://h/v1","apiKey":"k","model":"m","language":"en"}',
      { baseUrl: 'http://h/v1', apiKey: 'k', model: 'm', language: 'en' },
      true,
    ],
    ['an empty model', '{"apiKey":"k","model":""}', { ...D, apiKey: 'k' }, true],
    ['a model of blanks', '{"apiKey":"k","model":"  "}', { ...D, apiKey: 'k', model: '  ' }, false],
    ['a key of blanks', '{"apiKey":"  "}', { ...D, apiKey: '  ' }, false],
    ['members that are not texts', '{"apiKey":5,"baseUrl":null,"model":["m"]}', { ...D }, false],
    ['an empty language only', '{"apiKey":"k","language":""}', { ...D, apiKey: 'k' }, true],
  ])('%s load as expected', (_, stored, want, configured) => {
    if (stored !== null) localStorage.setItem(ASR_CONFIG_KEY, stored)
    expect(loadAsrConfig()).toEqual(want)
    expect(isAsrConfigured()).toBe(configured)
  })

  it('saves all four members and reads them back; the defaults stay untouched', () => {
    const config = { baseUrl: 'http://127.0.0.1:9/v1', apiKey: 'sk-1', model: 'whisper', language: 'zh' }
    saveAsrConfig(config)
    expect(JSON.parse(localStorage.getItem(ASR_CONFIG_KEY)!)).toEqual(config)
    expect(loadAsrConfig()).toEqual(config)
    const copy = loadAsrConfig()
    localStorage.clear()
    copy.apiKey = 'changed'
    expect(loadAsrConfig().apiKey).toBe('')
  })
})
