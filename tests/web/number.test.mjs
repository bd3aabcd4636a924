// The browser's reading and writing of reals (runtime/web/number.js), without a browser: the same
// texts as the desktop's std::from_chars and std::to_chars (libstdc++'s) give.
//   node tests/web/number.test.mjs
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

// The library as emcc would take it in, its functions kept instead.
function library() {
  let functions;
  new Function('mergeInto', 'LibraryManager', readFileSync(new URL('../../runtime/web/number.js', import.meta.url), 'utf8'))(
    (_, f) => (functions = f),
    { library: {} },
  );
  return functions.$TWNUMBER;
}
const { read, write } = library();

test('a text reads as std::from_chars reads the whole of it, and nothing else', () => {
  const numbers = [
    ['2', 2], ['-3', -3], ['2.000000', 2], ['1e3', 1000], ['1E+3', 1000], ['0.1', 0.1], ['-0.5', -0.5], ['.5', 0.5],
    ['5.', 5], ['1e-7', 1e-7], ['123456789012', 123456789012], ['5e-324', 5e-324], ['0e-400', 0], ['-0', -0],
    ['inf', Infinity], ['-Infinity', -Infinity], ['INF', Infinity],
  ];
  for (const [text, value] of numbers) assert.equal(Object.is(read(text), value), true, `${text} read as ${read(text)}`);
  for (const text of ['nan', 'NaN', '-nan', 'nan(x1)']) assert.equal(Number.isNaN(read(text)), true, text);
  // Spaces, a plus sign, hexadecimal, half a number or a number out of range: none.
  for (const text of ['', ' 2', '2 ', '+2', '0x10', '0x1p3', '1e', '--1', '2a', '-', '1,5', '1e400', '-1e400', '1e-400', 'infinit', 'nan(', 'e5', '.', '١']) {
    assert.equal(read(text), null, JSON.stringify(text));
  }
});

test('a number writes as std::to_chars writes it, shortest and plain, and reads back the same', () => {
  // [value, shortest, plain digits]
  const cases = [
    [0, '0', '0'], [-0, '-0', '-0'], [1, '1', '1'], [-3, '-3', '-3'], [100, '100', '100'], [100000, '1e+05', '100000'],
    [0.1, '0.1', '0.1'], [1 / 3, '0.3333333333333333', '0.3333333333333333'], [-2.5e-9, '-2.5e-09', '-0.0000000025'],
    [6.02e23, '6.02e+23', '601999999999999995805696'], [123456789012, '123456789012', '123456789012'],
    [Number.MAX_VALUE, '1.7976931348623157e+308', '17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955863276687817154045895351438246423432132688946418276846754670353751698604991057655128207624549009038932894407586850845513394230458323690322294816580855933212334827479782620414472316873817718091929988125040402618412485836' + '8'],
    [Number.MIN_VALUE, '5e-324', `0.${'0'.repeat(323)}5`], [1e15, '1e+15', '1000000000000000'], [0.0001, '1e-04', '0.0001'],
    [0.001, '0.001', '0.001'], [1e21, '1e+21', '1000000000000000000000'], [123.456, '123.456', '123.456'],
    [9007199254740993, '9007199254740992', '9007199254740992'], [1e-5, '1e-05', '0.00001'], [12345678.9, '12345678.9', '12345678.9'],
  ];
  for (const [value, shortest, plain] of cases) {
    assert.equal(write(value, false), shortest, `${value}`);
    assert.equal(write(value, true), plain, `${value} in plain digits`);
    assert.equal(Object.is(read(shortest), value), true, shortest);
  }
  assert.deepEqual([write(NaN), write(Infinity), write(-Infinity)], ['nan', 'inf', '-inf']);
});
