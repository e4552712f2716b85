// Proportional set size (KiB) of a process and all its descendants, from /proc.
import { readdirSync, readFileSync } from 'node:fs';

function children() {
  const byParent = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!byParent.has(ppid)) byParent.set(ppid, []);
      byParent.get(ppid).push(Number(entry));
    } catch { /* ended meanwhile */ }
  }
  return byParent;
}

// withRoot false: only the descendants (the browsers that a script launched).
export function treePss(root, withRoot = true) {
  const byParent = children();
  let total = 0;
  const stack = withRoot ? [root] : [...(byParent.get(root) || [])];
  while (stack.length > 0) {
    const pid = stack.pop();
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      total += Number((rollup.match(/^Pss:\s+(\d+)/m) || [0, 0])[1]);
    } catch { /* ended meanwhile */ }
    stack.push(...(byParent.get(pid) || []));
  }
  return total;
}

if (import.meta.url === `file://${process.argv[1]}`) console.log(treePss(Number(process.argv[2])));
