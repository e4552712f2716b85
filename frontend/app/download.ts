// Offers a file as a download and releases its temporary address right after.
export function downloadBlob(blob: Blob, fileName: string): void {
  const url = URL.createObjectURL(blob)
  try {
    const a = document.createElement('a')
    a.href = url
    a.download = fileName
    a.style.display = 'none'
    document.body.appendChild(a)
    a.click()
    a.remove()
  } finally {
    URL.revokeObjectURL(url)
  }
}

export function downloadFile(fileName: string, content: string, type: string): void {
  downloadBlob(new Blob([content], { type }), fileName)
}
