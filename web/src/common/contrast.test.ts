// Small text on the editor screen's spine and in the library must stand out
// from its background by at least 4.5:1.
// The theme's palette (index.css); the page tests load no style sheets.
const palette: Record<string, string> = {
  '50': '#faf8f5',
  '100': '#f0ebe3',
  '200': '#e0d5c6',
  '300': '#cdb9a3',
  '400': '#b89a7e',
  '500': '#a88164',
  '600': '#9b7058',
  '700': '#815b4a',
  '800': '#6a4b40',
  '900': '#573f36',
  '950': '#2e201b',
};

const sources = import.meta.glob(['../spine/*.tsx', '../library/*.tsx', '!../**/*.test.tsx'], {
  query: '?raw',
  import: 'default',
  eager: true,
}) as Record<string, string>;

function luminance(hex: string): number {
  const [r, g, b] = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16) / 255);
  const lin = (c: number) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
const contrast = (a: string, b: string) => {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
};

it('gives small text enough contrast on its background', () => {
  const weak: string[] = [];
  for (const [file, source] of Object.entries(sources)) {
    for (const [classes] of source.matchAll(/className=[{"`][^"`]*["`]/g)) {
      if (!/\btext-(xs|sm|\[1[01]px\])\b/.test(classes)) continue;
      // On its own background where the element sets one, else on the light panel.
      const background = /(?<![:\w-])bg-korvi-(\d+)\b/.exec(classes)?.[1] ?? '50';
      for (const [, shade] of classes.matchAll(/(?<![:\w-])text-korvi-(\d+)\b/g)) {
        if (contrast(palette[shade], palette[background]) < 4.5) weak.push(`${file}: text-korvi-${shade} on korvi-${background}`);
      }
    }
  }
  expect(weak).toEqual([]);
});
