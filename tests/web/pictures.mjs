// Pictures as plain RGBA arrays: read, crop, scale by area averaging, compare.
import { readFileSync } from 'node:fs';
import pngjs from 'pngjs';

const { PNG } = pngjs;

export function decodePng(buffer) {
  const png = PNG.sync.read(buffer);
  return { width: png.width, height: png.height, data: png.data };
}

export const readPng = (file) => decodePng(readFileSync(file));

export function crop(picture, left, top, width, height) {
  const data = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) {
    const from = ((top + y) * picture.width + left) * 4;
    picture.data.copy(data, y * width * 4, from, from + width * 4);
  }
  return { width, height, data };
}

// Each output pixel is the mean of the input pixels it covers, weighted by how much of each it covers.
export function scaleTo(picture, width, height) {
  if (picture.width === width && picture.height === height) return picture;
  const data = new Float64Array(width * height * 4);
  const sx = picture.width / width;
  const sy = picture.height / height;
  for (let y = 0; y < height; ++y) {
    const y0 = y * sy, y1 = y0 + sy;
    for (let x = 0; x < width; ++x) {
      const x0 = x * sx, x1 = x0 + sx;
      let weight = 0;
      const sum = [0, 0, 0, 0];
      for (let iy = Math.floor(y0); iy < Math.min(Math.ceil(y1), picture.height); ++iy) {
        const wy = Math.min(y1, iy + 1) - Math.max(y0, iy);
        for (let ix = Math.floor(x0); ix < Math.min(Math.ceil(x1), picture.width); ++ix) {
          const w = wy * (Math.min(x1, ix + 1) - Math.max(x0, ix));
          const at = (iy * picture.width + ix) * 4;
          for (let c = 0; c < 4; ++c) sum[c] += picture.data[at + c] * w;
          weight += w;
        }
      }
      for (let c = 0; c < 4; ++c) data[(y * width + x) * 4 + c] = sum[c] / weight;
    }
  }
  return { width, height, data };
}

// Mean absolute difference of the colour channels, 0..255.
export function meanDifference(a, b) {
  if (a.width !== b.width || a.height !== b.height) throw new Error('pictures of different sizes');
  let sum = 0;
  for (let i = 0; i < a.width * a.height; ++i)
    for (let c = 0; c < 3; ++c) sum += Math.abs(a.data[i * 4 + c] - b.data[i * 4 + c]);
  return sum / (a.width * a.height * 3);
}
