import { Editor } from '@tiptap/core';
import { manuscriptExtensions } from './manuscriptExtensions';
import { typeText } from '../test/editorTestHarness';

function typed(text: string): string {
  const editor = new Editor({ extensions: manuscriptExtensions() });
  typeText(editor, text);
  const result = editor.getText();
  editor.destroy();
  return result;
}

describe('typing converts as the Typography rules say', () => {
  it.each([
    ['--', 'a--b', 'a\u2014b'],
    ['...', 'Wait...', 'Wait\u2026'],
    ['opening double quote at the start', '"Hi', '\u201CHi'],
    ['closing double quote', '"Hi"', '\u201CHi\u201D'],
    ['opening double quote after a bracket', '("x', '(\u201Cx'],
    ['opening single quote after white space', "say 'hi", 'say \u2018hi'],
    ['apostrophe', "don't", 'don\u2019t'],
    ['arrows', '<- ->', '\u2190 \u2192'],
    ['(c) (tm) (sm) (r)', '(c) (tm) (sm) (r)', '\u00A9 \u2122 \u2120 \u00AE'],
    ['one half needs the following space', 'a 1/2 b', 'a \u00BD b'],
    ['one quarter and three quarters', '1/4 3/4 ', '\u00BC \u00BE '],
    ['+/- and !=', '+/- !=', '\u00B1 \u2260'],
    ['guillemets', '<<a>>', '\u00ABa\u00BB'],
    ['multiplication with spaces', '3 x 4', '3 \u00D7 4'],
    ['multiplication without spaces', '2*5', '2\u00D75'],
    ['superscripts', 'm^2 m^3', 'm\u00B2 m\u00B3'],
  ])('%s', (_name, input, expected) => {
    expect(typed(input)).toBe(expected);
  });
});
