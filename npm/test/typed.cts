// The package as TypeScript's CommonJS types it (module node16): checked
// by tsc --strict against index.d.cts, not run.
import { convert, convertMany, AmbrelonError } from 'ambrelon';
import { convertFileSync } from 'ambrelon/node';

const s = convert('8 pm');
if (s !== null) s.toUpperCase();
const many: (string | null)[] = convertMany(['8 pm'], '6');
const error: Error = new AmbrelonError('unreadable', { text: 'x' });
console.log(many, error, convertFileSync);
