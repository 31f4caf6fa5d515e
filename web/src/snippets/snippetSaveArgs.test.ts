import type { Snippet } from '../types';
import { buildSaveSnippetArgs, canSaveSnippet, snippetFormStart } from './snippetSaveArgs';

const own: Snippet = {
  id: 's-1',
  title: 'Newsletter',
  category: 'custom',
  description: 'Sign-up page',
  content: { type: 'doc', content: [] },
  target: 'back-matter',
  created: '',
  modified: '',
  builtIn: false,
};

describe('snippet form', () => {
  it('a new snippet starts as custom in the opening section', () => {
    expect(snippetFormStart(null, 'back-matter')).toEqual({ title: '', category: 'custom', description: '', target: 'back-matter' });
  });

  it('an edited snippet starts from its own values, whatever section opened the library', () => {
    expect(snippetFormStart(own, 'front-matter')).toEqual({
      title: 'Newsletter',
      category: 'custom',
      description: 'Sign-up page',
      target: 'back-matter',
    });
  });

  it('a new snippet is saved without an id key, texts trimmed', () => {
    const content = { type: 'doc', content: [{ type: 'paragraph' }] };
    const args = buildSaveSnippetArgs(
      undefined,
      { title: '  Thanks ', category: 'acknowledgements', description: ' ', target: 'front-matter' },
      content,
    );
    expect(args).toEqual({ title: 'Thanks', category: 'acknowledgements', description: '', content, target: 'front-matter' });
    expect('id' in args).toBe(false);
  });

  it('an edited snippet is saved with its id', () => {
    expect(buildSaveSnippetArgs('s-1', snippetFormStart(own, 'front-matter'), own.content)).toMatchObject({
      id: 's-1',
      title: 'Newsletter',
    });
  });

  it.each<[string, boolean, boolean]>([
    ['Title', false, true],
    ['   ', false, false],
    ['', false, false],
    ['Title', true, false],
  ])('title %j while saving=%s can be saved: %s', (title, saving, expected) => {
    expect(canSaveSnippet({ title, category: 'custom', description: '', target: 'front-matter' }, saving)).toBe(expected);
  });
});
