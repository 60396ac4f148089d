// The app's texts, which the test converts in Node too.
export const texts = ['8 pm', '12:30 am', '오후 8:05', '٨:٠٥ م', '20:05:30.5', '8 XYZ', '', ...Array.from({ length: 400 }, (_, i) => `${(i % 12) + 1}:${String(i % 60).padStart(2, '0')} ${i % 2 ? 'pm' : 'am'}`)];
