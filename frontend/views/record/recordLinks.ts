// Addresses the record page's help texts show or open. Settings of this build, kept in one place.
export const RECORD_LINKS = {
  providerConsole: 'https://cloud.siliconflow.cn',
  providerKeyPage: 'https://cloud.siliconflow.cn/account/ak',
  providerKeyPrefix: 'sk-',
  productDownload: 'https://tessaly.app/download',
  productGuide: 'https://tessaly.app/guide',
  fullGuidePath: '/guide.html',
} as const
