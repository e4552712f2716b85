// The JS heap's growth over a piece of work: garbage collected first, then the peak sampled every 20 ms.
export async function sampleHeap(context, page) {
  const cdp = await context.newCDPSession(page)
  await cdp.send('HeapProfiler.collectGarbage')
  const before = (await cdp.send('Runtime.getHeapUsage')).usedSize
  let peak = before
  let sampling = true
  const sampler = (async () => {
    while (sampling) {
      peak = Math.max(peak, (await cdp.send('Runtime.getHeapUsage')).usedSize)
      await new Promise((r) => setTimeout(r, 20))
    }
  })()
  // Stops sampling and gives the growth in MiB.
  return async () => {
    sampling = false
    await sampler
    return (peak - before) / (1024 * 1024)
  }
}
