// A real nginx serving the built page as the README tells: the stock nginx.conf of the system
// with the README's server block (taken from the README itself, so that the two cannot drift
// apart) in the place of the sites it includes, on 127.0.0.1 at a free port. Only what a
// user who is not root cannot have is changed: the port, the site's folder, and the pid, log
// and temporary files, which go into a folder of their own.
import { spawn, spawnSync } from 'node:child_process';
import { chmodSync, cpSync, existsSync, mkdtempSync, readFileSync, rmSync, symlinkSync,
  writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';

const STOCK_CONF = '/etc/nginx/nginx.conf';

// The nginx program, or '' where none is installed.
export function nginxProgram() {
  for (const path of ['/usr/sbin/nginx', '/usr/bin/nginx']) if (existsSync(path)) return path;
  return '';
}

// The README's nginx example: the text of its one ```nginx block.
export function readmeServerBlock(readme) {
  const found = readFileSync(readme, 'utf8').match(/```nginx\n([\s\S]*?)```/);
  if (!found) throw new Error(`no nginx example in ${readme}`);
  return found[1];
}

async function freePort() {
  const probe = createServer();
  await new Promise((ok, fail) => probe.once('error', fail).listen(0, '127.0.0.1', ok));
  const { port } = probe.address();
  await new Promise((ok) => probe.close(ok));
  return port;
}

// Serves a copy of `site` through nginx with the README's server block; resolves to
// { url, close(), warnings } once it answers. Fails with nginx's own words where it will not
// start.
export async function serveWithNginx(site, readme) {
  const program = nginxProgram();
  const dir = mkdtempSync(join(tmpdir(), 'stippelveld-nginx-'));
  // Readable by the workers, which the stock configuration runs as another user under root.
  chmodSync(dir, 0o755);
  const root = join(dir, 'site');
  cpSync(site, root, { recursive: true });
  const port = await freePort();
  const block = readmeServerBlock(readme)
    .replace(/^(\s*)listen\s+[^;]+;/m, `$1listen 127.0.0.1:${port};`)
    .replace(/^(\s*)root\s+[^;]+;/m, `$1root ${root};`);
  if (!block.includes(`127.0.0.1:${port}`) || !block.includes(root)) {
    throw new Error(`the README's server block has no listen or root line:\n${block}`);
  }
  writeFileSync(join(dir, 'site.conf'), block);
  // Relative includes (the README's `include mime.types;`) are read beside the configuration.
  symlinkSync(join(dirname(STOCK_CONF), 'mime.types'), join(dir, 'mime.types'));
  const asRoot = process.getuid && process.getuid() === 0;
  const temp = ['client_body', 'proxy', 'fastcgi', 'uwsgi', 'scgi']
    .map((name) => `\t${name}_temp_path ${dir}/${name};\n`).join('');
  const conf = readFileSync(STOCK_CONF, 'utf8')
    .replace(/^\s*user\s+[^;]+;/m, (line) => (asRoot ? line : ''))
    .replace(/^\s*pid\s+[^;]+;/m, `pid ${dir}/nginx.pid;`)
    .replace(/^(\s*)error_log\s+[^;]+;/mg, `$1error_log ${dir}/error.log;`)
    .replace(/^(\s*)access_log\s+[^;]+;/mg, `$1access_log ${dir}/access.log;`)
    .replace(/^(\s*)include\s+\S*sites-enabled\S*;/m, `$1include ${dir}/site.conf;\n${temp}`);
  if (!conf.includes(`${dir}/site.conf`)) throw new Error(`${STOCK_CONF} includes no sites`);
  writeFileSync(join(dir, 'nginx.conf'), conf);
  const args = ['-p', dir, '-c', join(dir, 'nginx.conf'), '-e', join(dir, 'error.log')];
  const check = spawnSync(program, [...args, '-t'], { encoding: 'utf8' });
  if (check.status !== 0) {
    rmSync(dir, { recursive: true, force: true });
    throw new Error(`nginx -t refuses the configuration:\n${check.stderr}`);
  }
  const warnings = check.stderr.split('\n').filter((l) => /\[(warn|emerg|alert|crit)\]/.test(l));
  const child = spawn(program, [...args, '-g', 'daemon off;'], { stdio: ['ignore', 'ignore', 'pipe'] });
  let said = '';
  child.stderr.on('data', (d) => { said += d; });
  const exited = new Promise((ok) => child.once('exit', ok));
  const url = `http://127.0.0.1:${port}/`;
  const end = Date.now() + 10000;
  for (;;) {
    try {
      if ((await fetch(url)).ok) break;
    } catch {
      // Not listening yet.
    }
    if (child.exitCode !== null || Date.now() > end) {
      child.kill('SIGTERM');
      rmSync(dir, { recursive: true, force: true });
      throw new Error(`nginx did not serve the page: ${said}`);
    }
    await new Promise((ok) => setTimeout(ok, 50));
  }
  return {
    url,
    warnings,
    // The requests served so far, as the access log has them: { path, status, bytes } with the
    // bytes of the response's body as sent (compressed where it was).
    requests() {
      const log = existsSync(join(dir, 'access.log')) ? readFileSync(join(dir, 'access.log'), 'utf8') : '';
      return log.split('\n').filter(Boolean).map((line) => {
        const m = line.match(/"[A-Z]+ (\S+) [^"]*" (\d{3}) (\d+)/);
        return m ? { path: m[1], status: Number(m[2]), bytes: Number(m[3]) } : null;
      }).filter(Boolean);
    },
    async close() {
      if (child.exitCode === null) {
        child.kill('SIGTERM');
        await exited;
      }
      rmSync(dir, { recursive: true, force: true });
    },
  };
}
