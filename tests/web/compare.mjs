// A tolerant difference between two pictures of the view: both are scaled to a quarter of the
// view's pixels (so antialiasing and font hinting mostly average out), then the mean absolute
// difference of the colour channels is taken, from 0 (the same) to 1 (black against white).
const width = 240;
const height = 400;

export async function imageDifference(context, pngA, pngB, { worstBlock = 0 } = {}) {
  const page = await context.newPage();
  try {
    return await page.evaluate(
      async ({ a, b, width, height, worstBlock }) => {
        const pixels = async (base64) => {
          const blob = await (await fetch(`data:image/png;base64,${base64}`)).blob();
          const bitmap = await createImageBitmap(blob);
          const canvas = new OffscreenCanvas(width, height);
          const g = canvas.getContext('2d');
          g.imageSmoothingQuality = 'high';
          g.drawImage(bitmap, 0, 0, width, height);
          return g.getImageData(0, 0, width, height).data;
        };
        const [pa, pb] = [await pixels(a), await pixels(b)];
        // With a block size: the mean difference of the worst block of that many pixels square, so
        // one digit or word apart shows however alike the rest is.
        if (worstBlock) {
          let worst = 0;
          for (let by = 0; by < height; by += worstBlock) {
            for (let bx = 0; bx < width; bx += worstBlock) {
              let sum = 0;
              let n = 0;
              for (let y = by; y < Math.min(height, by + worstBlock); y++) {
                for (let x = bx; x < Math.min(width, bx + worstBlock); x++) {
                  const i = (y * width + x) * 4;
                  sum += Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]);
                  n++;
                }
              }
              worst = Math.max(worst, sum / (n * 3 * 255));
            }
          }
          return worst;
        }
        let sum = 0;
        for (let i = 0; i < pa.length; i += 4) {
          sum += Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]);
        }
        return sum / ((pa.length / 4) * 3 * 255);
      },
      { a: pngA.toString('base64'), b: pngB.toString('base64'), width, height, worstBlock },
    );
  } finally {
    await page.close();
  }
}
