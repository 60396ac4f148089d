// A web page's use of the package, as its users write one: imported by
// name, with nothing told to the bundler.
import { convert, convertMany, profile, AmbrelonError } from 'ambrelon';

import { texts } from './texts.js';

const result = document.getElementById('result');
try {
  let reason = null;
  try {
    convert('8 XYZ', { onInvalid: 'throw' });
  } catch (error) {
    reason = error instanceof AmbrelonError ? error.reason : `not an AmbrelonError: ${error}`;
  }
  result.textContent = JSON.stringify({
    one: convert('8 pm', '6'),
    many: convertMany(texts),
    forms: profile(texts).map(({ form, count }) => [form, count]),
    reason,
  });
} catch (error) {
  result.textContent = JSON.stringify({ error: String(error) });
}
result.dataset.done = 'true';
