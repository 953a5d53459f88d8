// How alike two PNG pictures are, measured by the browser itself: both are scaled to one size
// and compared pixel by pixel. Different renderers (software natively, WebGL in the browser)
// never agree to the bit, so the measure is closeness, not equality.

// {meanDifference: 0..255 averaged over the colour channels, farShare: the share of pixels
// with a channel more than 48 apart}
export async function compareImages(browser, pngA, pngB, width = 320, height = 480) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    return await page.evaluate(async (a, b, w, h) => {
      const pixels = async (base64) => {
        const blob = await (await fetch('data:image/png;base64,' + base64)).blob();
        const bitmap = await createImageBitmap(blob);
        const canvas = new OffscreenCanvas(w, h);
        const g = canvas.getContext('2d');
        g.imageSmoothingQuality = 'high';
        g.drawImage(bitmap, 0, 0, w, h);
        return g.getImageData(0, 0, w, h).data;
      };
      const [pa, pb] = [await pixels(a), await pixels(b)];
      let sum = 0;
      let far = 0;
      for (let i = 0; i < pa.length; i += 4) {
        let worst = 0;
        for (let c = 0; c < 3; ++c) {
          const d = Math.abs(pa[i + c] - pb[i + c]);
          sum += d;
          worst = Math.max(worst, d);
        }
        if (worst > 48)
          ++far;
      }
      const count = pa.length / 4;
      return { meanDifference: sum / (count * 3), farShare: far / count };
    }, pngA.toString('base64'), pngB.toString('base64'), width, height);
  } finally {
    await context.close();
  }
}
