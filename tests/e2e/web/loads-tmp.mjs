import { openPage, servePage, startBrowser, status } from "./harness.mjs";
const pages = process.argv.slice(2);
const servers = await Promise.all(pages.map((p) => servePage(p)));
const loads = pages.map(() => []);
for (let i = 0; i < 9; ++i) {
  for (let k = 0; k < pages.length; ++k) {
    const session = await startBrowser();
    try { const p = await openPage(session, servers[k].url, { clock: null }); loads[k].push(Math.round((await status(p)).firstFrameMs)); }
    finally { await session.close(); }
  }
}
for (const s of servers) await s.close();
pages.forEach((p, k) => console.log(p, JSON.stringify(loads[k].sort((a, b) => a - b))));
