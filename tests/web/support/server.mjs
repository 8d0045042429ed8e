// A static server on 127.0.0.1 at a port of the system's choosing, serving
// the given paths' bodies to any origin (the page opened from disk has none).
import { createServer } from 'node:http';

export async function serve(files) {
  const server = createServer((request, response) => {
    const body = files[new URL(request.url, 'http://localhost').pathname];
    response.setHeader('Access-Control-Allow-Origin', '*');
    if (body === undefined) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
      return;
    }
    response.writeHead(200, { 'Content-Type': 'text/plain' });
    response.end(body);
  });
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    url: path => `http://127.0.0.1:${port}${path}`,
    close: () => new Promise(resolve => server.close(resolve)),
  };
}
