// Reals read and written by the browser, exactly, as std::from_chars and std::to_chars do: the C
// library's way would bring its whole formatted reading and printing into the code a phone downloads.
mergeInto(LibraryManager.library, {
  $TWNUMBER: {
    // The whole text as a number: plain decimal or exponent form, an optional leading minus, inf and
    // nan; null otherwise, and for a number out of range (too large, or too small to be but 0).
    read: function (text) {
      var m = /^-?(?:(\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?|(inf|infinity)|(nan(?:\([0-9A-Za-z_]*\))?))$/i.exec(text);
      if (!m) return null;
      if (m[3]) return NaN;
      if (m[2]) return text.charAt(0) === '-' ? -Infinity : Infinity;
      var value = Number(text);
      if (!isFinite(value) || (value === 0 && /[1-9]/.test(m[1]))) return null;
      return value;
    },

    // The shortest text that reads back as the same number; with fixed, plain digits with no
    // exponent. Otherwise the shorter of the two forms, the plain one on a tie.
    write: function (value, fixed) {
      if (value !== value) return 'nan';
      if (value === Infinity || value === -Infinity) return value < 0 ? '-inf' : 'inf';
      var sign = value < 0 || 1 / value < 0 ? '-' : '';
      var e = /^(\d)(?:\.(\d+))?e([-+]\d+)$/.exec(Math.abs(value).toExponential());
      var digits = e[1] + (e[2] || ''), exp = +e[3];
      var plain =
        // A whole number in full, every digit exact, as it is written in plain digits.
        fixed && Number.isInteger(value) ? BigInt(Math.abs(value)).toString()
        : exp >= digits.length - 1 ? digits + '0'.repeat(exp - digits.length + 1)
        : exp >= 0 ? digits.slice(0, exp + 1) + '.' + digits.slice(exp + 1)
        : '0.' + '0'.repeat(-exp - 1) + digits;
      var scientific = digits.charAt(0) + (digits.length > 1 ? '.' + digits.slice(1) : '') + 'e' +
        (exp < 0 ? '-' : '+') + (Math.abs(exp) < 10 ? '0' : '') + Math.abs(exp);
      return sign + (fixed || plain.length <= scientific.length ? plain : scientific);
    },
  },

  tw_read_double__deps: ['$TWNUMBER'],
  tw_read_double: function (text, length, out) {
    var value = TWNUMBER.read(UTF8ToString(text, length));
    if (value === null) return 0;
    HEAPF64[out >> 3] = value;
    return 1;
  },

  // Sine and cosine for runtime/web/WebMath.cpp.
  tw_sin: function (x) {
    return Math.sin(x);
  },

  tw_cos: function (x) {
    return Math.cos(x);
  },

  tw_write_double__deps: ['$TWNUMBER'],
  tw_write_double: function (value, fixed, out, size) {
    return stringToUTF8(TWNUMBER.write(value, !!fixed), out, size);
  },
});
