import { clean_pasted_html, is_allowed_link } from './cleanPastedHtml';

describe('clean_pasted_html: word-processor and e-book markup', () => {
  it.each([
    ['Mso class attributes', '<p class="MsoNormal">Text</p>', '<p>Text</p>'],
    ['unquoted Mso class', '<p class=MsoBodyText>Text</p>', '<p>Text</p>'],
    ['other classes stay', '<p class="lead">Text</p>', '<p class="lead">Text</p>'],
    ['styles with mso-', '<p style="margin:0;mso-line-height-rule:exactly">Text</p>', '<p>Text</p>'],
    ['other styles stay', '<p style="text-align: center">Text</p>', '<p style="text-align: center">Text</p>'],
    ['font-weight normal spans', '<b><span style="font-weight:normal">plain</span></b>', '<b>plain</b>'],
    ['white-space spans', 'a<span lang="EN">  </span>b', 'a  b'],
    ['empty spans', 'a<span class="x"></span>b', 'ab'],
    ['o:p markers with content', '<p>Text<o:p>&nbsp;</o:p></p>', '<p>Text</p>'],
    ['w: elements with content', '<p>Text<w:Sdt>hidden</w:Sdt></p>', '<p>Text</p>'],
    ['abbr keeps its text', '<abbr title="Doctor">Dr</abbr> Who', 'Dr Who'],
    ['epub spans keep their content', '<span epub:type="pagebreak">12</span>', '12'],
    ['xml spans keep their content', '<span xml:lang="en">word</span>', 'word'],
    [
      'inline wrappers lose their tags',
      '<small>a</small> <mark>b</mark> <del>c</del> <ins>d</ins> <cite>e</cite> <time datetime="x">f</time>',
      'a b c d e f',
    ],
    ['figure tags vanish', '<figure><figcaption>Cap</figcaption></figure>', 'Cap'],
    ['matching is case-insensitive', '<P CLASS="MsoNormal">T<O:P></O:P></P>', '<p>T</p>'],
    ['element contents never reach across a line end', '<abbr>one\ntwo</abbr>', 'one\ntwo'],
  ])('%s', (_name, input, expected) => {
    expect(clean_pasted_html(input)).toBe(expected);
  });

  it('cleans a whole Word fragment down to its text and structure', () => {
    const word =
      '<p class=MsoNormal style="mso-margin-top-alt:auto">Dear <b><span style="font-weight:normal">reader</span></b>,' +
      '<o:p></o:p></p>\n<p class="MsoListParagraph"><span style="mso-list:Ignore">1.</span> One<w:WordDocument>x</w:WordDocument></p>';
    expect(clean_pasted_html(word)).toBe('<p>Dear <b>reader</b>,</p>\n<p><span>1.</span> One</p>');
  });
});

describe('clean_pasted_html: nothing active survives', () => {
  it.each([
    ['script elements', '<p>a</p><script>window.pwned = 1</script>', '<p>a</p>'],
    ['images with handlers', '<p>a<img src=x onerror="window.pwned = 1"></p>', '<p>a</p>'],
    ['event-handler attributes', '<p onclick="window.pwned = 1" onmouseover="x()">a</p>', '<p>a</p>'],
    ['javascript links', '<a href="javascript:window.pwned=1">a</a>', '<a>a</a>'],
    ['obfuscated javascript links', '<a href=" java\tscript:alert(1)">a</a>', '<a>a</a>'],
    ['data links', '<a href="data:text/html,<script>1</script>">a</a>', '<a>a</a>'],
    ['relative links', '<a href="../chapter.html">a</a>', '<a>a</a>'],
    ['frames and objects', '<iframe src="https://x"></iframe><object data="x"></object><embed src="x">b', 'b'],
    ['styles and svg', '<style>p{}</style><svg onload="x()"><circle/></svg>c', 'c'],
    ['web links stay', '<a href="https://example.com/">a</a>', '<a href="https://example.com/">a</a>'],
    ['mail links stay', '<a href="mailto:me@example.com">a</a>', '<a href="mailto:me@example.com">a</a>'],
  ])('%s', (_name, input, expected) => {
    expect(clean_pasted_html(input)).toBe(expected);
  });

  it('never touches the live page while cleaning', () => {
    const win = window as unknown as { pwned?: number };
    delete win.pwned;
    clean_pasted_html('<img src=x onerror="window.pwned = 1"><script>window.pwned = 2</script>');
    expect(win.pwned).toBeUndefined();
    expect(document.querySelector('img, script')).toBeNull();
  });
});

describe('is_allowed_link', () => {
  it.each([
    ['https://example.com', true],
    ['http://example.com/a?b#c', true],
    ['mailto:me@example.com', true],
    ['  https://example.com  ', true],
    ['javascript:alert(1)', false],
    ['JAVASCRIPT:alert(1)', false],
    ['file:///etc/passwd', false],
    ['ftp://example.com', false],
    ['korvi://app/index.html', false],
    ['chapter-2.html', false],
    ['', false],
  ])('%s → %s', (href, allowed) => {
    expect(is_allowed_link(href)).toBe(allowed);
  });
});
