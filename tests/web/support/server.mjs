// A static server on 127.0.0.1 at a port of the system's choosing, serving
// the given paths' bodies to any origin (the page opened from disk has none),
// and keeping the paths it was asked for.
import { createServer } from 'node:http';

export async function serve(files) {
  const requested = [];
  const server = createServer((request, response) => {
    requested.push(request.url);
    const body = files[new URL(request.url, 'http://localhost').pathname];
    response.setHeader('Access-Control-Allow-Origin', '*');
    if (body === undefined) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
      return;
    }
    const type = request.url.endsWith('.html') ? 'text/html; charset=utf-8' : 'text/plain';
    response.writeHead(200, { 'Content-Type': type });
    response.end(body);
  });
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    requested,
    url: path => `http://127.0.0.1:${port}${path}`,
    close: () => new Promise(resolve => server.close(resolve)),
  };
}
