// Clean-up of HTML pasted (or dropped) into the manuscript editor.
//
// Word processors wrap their text in Office-specific classes, styles and
// elements (Mso*, mso-*, o:p, w:*) and e-book readers in epub/xml spans; the
// replacements below strip those so the editor's schema sees plain structure.
// After them the markup is parsed into an inert document (DOMParser: no
// scripts run, no images load) and everything that could act on its own —
// script-like elements, event-handler attributes, links to anything but
// http, https and mailto — is removed before the editor parses it by its
// schema. Nothing pasted ever reaches the live page as HTML.

type Rule = readonly [RegExp, string];

// Element contents in the rules that must stay on one line use `.`, which
// does not match a line end; tag and attribute parts use negated classes,
// which do.
const RULES: readonly Rule[] = [
  // 1. class attributes whose value begins with "Mso"
  [/\s+class\s*=\s*(?:"Mso[^"]*"|'Mso[^']*'|Mso[^\s>]*)/gi, ''],
  // 2. style attributes whose value contains "mso-"
  [/\s+style\s*=\s*(?:"[^"]*mso-[^"]*"|'[^']*mso-[^']*'|[^\s>"']*mso-[^\s>]*)/gi, ''],
  // 3. spans that only reset the font weight to normal: keep their content
  [/<span\s+style\s*=\s*(?:"font-weight:\s*normal[^"]*"|'font-weight:\s*normal[^']*')\s*>(.*?)<\/span>/gi, '$1'],
  // 4. spans holding only white space: keep the white space
  [/<span(?:\s[^>]*)?>(\s+)<\/span>/gi, '$1'],
  // 5. empty spans
  [/<span(?:\s[^>]*)?><\/span>/gi, ''],
  // 6. Office paragraph markers, with their content
  [/<o:p>.*?<\/o:p>/gi, ''],
  // 7. Word's own w: elements, with their content
  [/<w:[^>]*\/>/gi, ''],
  [/<w:[^>]*>.*?<\/w:[^>]*>/gi, ''],
  // 8. abbreviations: keep their text
  [/<abbr(?:\s[^>]*)?>(.*?)<\/abbr>/gi, '$1'],
  // 9. spans whose first attribute is an epub or xml one: keep their content
  [/<span\s+(?:epub|xml)[^>]*>(.*?)<\/span>/gi, '$1'],
  // 10. inline wrappers the book has no use for: drop the tags, keep the text
  [/<\/?(?:abbr|cite|dfn|var|samp|kbd|time|data|ruby|rt|rp|bdi|bdo|wbr|small|mark|ins|del|figure|figcaption)(?:\s[^>]*)?\/?>/gi, ''],
];

// Elements whose content is never text for the book, or that could fetch,
// run or embed something.
const DROPPED_ELEMENTS =
  'script,style,noscript,template,iframe,frame,frameset,object,embed,applet,link,meta,base,' +
  'img,picture,source,video,audio,track,canvas,svg,math,form,input,button,select,textarea,title';

const ALLOWED_LINK_PROTOCOLS = new Set(['http:', 'https:', 'mailto:']);

/** True for an absolute http, https or mailto address; every other link is refused. */
export function is_allowed_link(href: string): boolean {
  try {
    return ALLOWED_LINK_PROTOCOLS.has(new URL(href.trim()).protocol);
  } catch {
    return false;
  }
}

function strip_active_content(html: string): string {
  const doc = new DOMParser().parseFromString(html, 'text/html');
  for (const element of Array.from(doc.body.querySelectorAll(DROPPED_ELEMENTS))) element.remove();
  for (const element of Array.from(doc.body.querySelectorAll('*'))) {
    for (const { name, value } of Array.from(element.attributes)) {
      const lower = name.toLowerCase();
      const isHandler = lower.startsWith('on');
      const isSource = lower === 'src' || lower === 'srcset' || lower === 'srcdoc' || lower.endsWith('action');
      const isBadLink = (lower === 'href' || lower.endsWith(':href')) && !is_allowed_link(value);
      if (isHandler || isSource || isBadLink) element.removeAttribute(name);
    }
  }
  return doc.body.innerHTML;
}

export function clean_pasted_html(html: string): string {
  let cleaned = html;
  for (const [pattern, replacement] of RULES) cleaned = cleaned.replace(pattern, replacement);
  return strip_active_content(cleaned);
}
