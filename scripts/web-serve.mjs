// Serves the web version's folder over plain HTTP.
//
//   node scripts/web-serve.mjs DIR [--host ADDR] [--port N]
//
// Binds 127.0.0.1 on a free port unless told otherwise and prints the address to open. Files
// only: no listings, nothing outside DIR, GET and HEAD alone.
import { createReadStream, promises as fs } from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
};

async function fileFor(root, urlPath) {
  let name;
  try {
    name = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (name.endsWith('/'))
    name += 'index.html';
  const full = path.resolve(root, '.' + path.posix.normalize('/' + name));
  if (full !== root && !full.startsWith(root + path.sep))
    return null;
  try {
    const info = await fs.stat(full);
    return info.isFile() ? { full, size: info.size } : null;
  } catch {
    return null;
  }
}

// Resolves to the listening server once it is bound.
export function serveFolder(dir, { host = '127.0.0.1', port = 0 } = {}) {
  const root = path.resolve(dir);
  const server = http.createServer(async (request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const file = await fileFor(root, request.url);
    if (!file) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    response.writeHead(200, {
      'Content-Type': kTypes[path.extname(file.full)] || 'application/octet-stream',
      'Content-Length': file.size,
      // A rebuilt game is picked up at the next reload.
      'Cache-Control': 'no-cache',
    });
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    createReadStream(file.full).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

export function addressOf(server) {
  const { address, port } = server.address();
  return `http://${address.includes(':') ? `[${address}]` : address}:${port}/`;
}

function parseArguments(argv) {
  const options = { dir: null, host: '127.0.0.1', port: 0 };
  for (let i = 0; i < argv.length; ++i) {
    const arg = argv[i];
    if (arg === '--host' || arg === '--port') {
      const value = argv[++i];
      if (value === undefined)
        throw new Error(`${arg} needs a value`);
      if (arg === '--host')
        options.host = value;
      else if (!/^\d+$/.test(value) || Number(value) > 65535)
        throw new Error(`--port needs a port number, not "${value}"`);
      else
        options.port = Number(value);
    } else if (options.dir === null && !arg.startsWith('--')) {
      options.dir = arg;
    } else {
      throw new Error(`unknown argument "${arg}"`);
    }
  }
  if (options.dir === null)
    throw new Error('no folder to serve');
  return options;
}

// Where a phone on the same network can reach a server bound to every address.
function networkAddresses() {
  return Object.values(os.networkInterfaces())
    .flat()
    .filter((a) => a && a.family === 'IPv4' && !a.internal)
    .map((a) => a.address);
}

async function main() {
  let options;
  try {
    options = parseArguments(process.argv.slice(2));
  } catch (error) {
    console.error(`web-serve: ${error.message}`);
    console.error('usage: node scripts/web-serve.mjs DIR [--host ADDR] [--port N]');
    process.exit(2);
  }
  let server;
  try {
    server = await serveFolder(options.dir, options);
  } catch (error) {
    console.error(`web-serve: cannot listen on ${options.host}:${options.port}: ${error.message}`);
    process.exit(1);
  }
  if (options.host === '0.0.0.0' || options.host === '::') {
    const { port } = server.address();
    console.log(`Midnight Ward is served on every address, port ${port}:`);
    console.log(`  on this machine: http://127.0.0.1:${port}/`);
    for (const address of networkAddresses())
      console.log(`  on this network: http://${address}:${port}/`);
  } else {
    console.log(`Midnight Ward is served at ${addressOf(server)}`);
  }
  console.log('Stop with Ctrl+C.');
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url))
  main();
