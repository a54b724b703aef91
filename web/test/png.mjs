// Just enough PNG reading for the browser test's screenshots: 8-bit RGB or RGBA, not interlaced.
import { inflateSync } from 'node:zlib';

export function decodePng(buffer) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace !== 0)
        throw new Error(`unexpected PNG form (depth ${depth}, colour type ${colour}, interlace ${interlace})`);
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  const row = Buffer.alloc(stride), prior = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    raw.copy(row, 0, y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0, b = prior[i], c = i >= channels ? prior[i - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = (row[i] + predicted) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 4;
      pixels[o] = row[x * channels];
      pixels[o + 1] = row[x * channels + 1];
      pixels[o + 2] = row[x * channels + 2];
      pixels[o + 3] = channels === 4 ? row[x * channels + 3] : 255;
    }
    row.copy(prior);
  }
  return { width, height, pixels };
}

// How varied a rectangle of the picture is: the number of distinct colours at 4 bits a channel
// and the share of the most common one.
export function colourVariety(image, rect) {
  const counts = new Map();
  let total = 0;
  for (let y = rect.y; y < rect.y + rect.height; ++y) {
    for (let x = rect.x; x < rect.x + rect.width; ++x) {
      const o = (y * image.width + x) * 4;
      const key = ((image.pixels[o] >> 4) << 8) | ((image.pixels[o + 1] >> 4) << 4) | (image.pixels[o + 2] >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
      ++total;
    }
  }
  let top = 0;
  for (const n of counts.values()) top = Math.max(top, n);
  return { colours: counts.size, topShare: total ? top / total : 1 };
}

// Pixels of a rectangle for which `test(r, g, b)` holds.
export function countPixels(image, rect, test) {
  let n = 0;
  for (let y = rect.y; y < rect.y + rect.height; ++y) {
    for (let x = rect.x; x < rect.x + rect.width; ++x) {
      const o = (y * image.width + x) * 4;
      if (test(image.pixels[o], image.pixels[o + 1], image.pixels[o + 2])) ++n;
    }
  }
  return n;
}
