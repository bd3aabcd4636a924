// The browser's own sine and cosine: the C library's bring some 4 KB of argument reduction into the
// code a phone downloads, for what only moves smoke, confetti and a shake (runtime/web/number.js).
extern "C" {
double tw_sin(double x);
double tw_cos(double x);
double sin(double x) { return tw_sin(x); }
double cos(double x) { return tw_cos(x); }
}
