// A small W3C WebDriver client over fetch, enough to drive the program's
// window through WebKitWebDriver.

export const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

export class WebDriverError extends Error {
  constructor(method, path, status, value) {
    super(`${method} ${path} failed (${status}): ${value?.error ?? ''} ${value?.message ?? JSON.stringify(value)}`);
    this.status = status;
    this.error = value?.error;
  }
}

export async function request(base, method, path, body, { timeoutMs = 60_000 } = {}) {
  const response = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : { 'Content-Type': 'application/json; charset=utf-8' },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(timeoutMs),
  });
  const text = await response.text();
  let json = {};
  try {
    json = text ? JSON.parse(text) : {};
  } catch {
    json = { value: { error: 'unreadable answer', message: text } };
  }
  if (!response.ok) throw new WebDriverError(method, path, response.status, json.value);
  return json.value;
}

export class Session {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  cmd(method, path, body, options) {
    return request(this.base, method, `/session/${this.id}${path}`, body, options);
  }

  // Runs `script` (a function body) in the page; `arguments` holds `args`.
  execute(script, ...args) {
    return this.cmd('POST', '/execute/sync', { script, args });
  }

  // Like execute; the script calls its last argument with the result.
  executeAsync(script, ...args) {
    return this.cmd('POST', '/execute/async', { script, args });
  }

  setTimeouts({ script, pageLoad, implicit } = {}) {
    return this.cmd('POST', '/timeouts', { script, pageLoad, implicit });
  }

  url() {
    return this.cmd('GET', '/url');
  }

  navigate(url) {
    return this.cmd('POST', '/url', { url });
  }

  title() {
    return this.cmd('GET', '/title');
  }

  windowRect() {
    return this.cmd('GET', '/window/rect');
  }

  setWindowRect(rect) {
    return this.cmd('POST', '/window/rect', rect);
  }

  closeWindow() {
    return this.cmd('DELETE', '/window');
  }

  async screenshotPng() {
    return Buffer.from(await this.cmd('GET', '/screenshot'), 'base64');
  }

  async findElements(css) {
    const found = await this.cmd('POST', '/elements', { using: 'css selector', value: css });
    return found.map((e) => e[ELEMENT_KEY]);
  }

  async findElement(css) {
    const found = await this.cmd('POST', '/element', { using: 'css selector', value: css });
    return found[ELEMENT_KEY];
  }

  click(elementId) {
    return this.cmd('POST', `/element/${elementId}/click`, {});
  }

  sendKeys(elementId, text) {
    return this.cmd('POST', `/element/${elementId}/value`, { text });
  }

  clear(elementId) {
    return this.cmd('POST', `/element/${elementId}/clear`, {});
  }

  elementText(elementId) {
    return this.cmd('GET', `/element/${elementId}/text`);
  }

  elementAttribute(elementId, name) {
    return this.cmd('GET', `/element/${elementId}/attribute/${encodeURIComponent(name)}`);
  }

  // Keys for sendKeys or actions: Enter, Escape, Tab, Backspace, Control...
  static keys = {
    Enter: '\uE007',
    Escape: '\uE00C',
    Tab: '\uE004',
    Backspace: '\uE003',
    Delete: '\uE017',
    Control: '\uE009',
    Shift: '\uE008',
    ArrowLeft: '\uE012',
    ArrowUp: '\uE013',
    ArrowRight: '\uE014',
    ArrowDown: '\uE015',
  };

  // Presses keys (with modifiers held) through the actions interface, e.g.
  // pressKeys(Session.keys.Control, 'b').
  async pressKeys(...keys) {
    const down = keys.map((value) => ({ type: 'keyDown', value }));
    const up = [...keys].reverse().map((value) => ({ type: 'keyUp', value }));
    await this.cmd('POST', '/actions', {
      actions: [{ type: 'key', id: 'keyboard', actions: [...down, ...up] }],
    });
    await this.cmd('DELETE', '/actions');
  }

  delete(options) {
    return request(this.base, 'DELETE', `/session/${this.id}`, undefined, options);
  }
}
