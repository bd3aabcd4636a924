// A tolerant difference between two pictures of the view: both are scaled to a quarter of the
// view's pixels (so antialiasing and font hinting mostly average out), then the mean absolute
// difference of the colour channels is taken, from 0 (the same) to 1 (black against white).
const width = 240;
const height = 400;

export async function imageDifference(context, pngA, pngB) {
  const page = await context.newPage();
  try {
    return await page.evaluate(
      async ({ a, b, width, height }) => {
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
        let sum = 0;
        for (let i = 0; i < pa.length; i += 4) {
          sum += Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]);
        }
        return sum / ((pa.length / 4) * 3 * 255);
      },
      { a: pngA.toString('base64'), b: pngB.toString('base64'), width, height },
    );
  } finally {
    await page.close();
  }
}
