#!/usr/bin/env python3
"""Pictures for the direct-image escape tests, and the check of a printed one.

  make DIR           writes picture.jpg and picture.png (40 x 20, four
                     coloured quarters and a black corner mark, so that a
                     turn or a mirror shows) and their damaged copies
  check PAGE FILE ROTATION X Y SCALE TOLERANCE
                     the decoded page holds FILE as Pillow decodes it, turned
                     counter-clockwise by ROTATION degrees and enlarged SCALE times
                     at device pixel (X, Y), and nothing else: prints "ok",
                     or what differs

Device pixel (0, 0) lies at (99, 100) of a decoded A5 page at 600 dpi.
"""
import sys

from PIL import Image

ORIGIN = (99, 100)


def make(folder):
    im = Image.new('RGB', (40, 20))
    px = im.load()
    for y in range(20):
        for x in range(40):
            if y < 10:
                px[x, y] = (220, 30, 30) if x < 20 else (30, 160, 40)
            else:
                px[x, y] = (40, 60, 200) if x < 20 else (230, 200, 20)
    for y in range(4):
        for x in range(6):
            px[x, y] = (0, 0, 0)
    im.save(folder + '/picture.jpg', quality=95)
    im.save(folder + '/picture.png')
    jpeg = open(folder + '/picture.jpg', 'rb').read()
    open(folder + '/cut.jpg', 'wb').write(jpeg[:len(jpeg) // 2])
    png = bytearray(open(folder + '/picture.png', 'rb').read())
    at = png.find(b'IDAT') + 8
    for i in range(at, at + 8):
        png[i] ^= 0x5A
    open(folder + '/damaged.png', 'wb').write(bytes(png))


def check(page, file, rotation, x, y, scale, tolerance):
    printed = Image.open(page).convert('RGB')
    want = Image.open(file).convert('RGB')
    turn = {0: None, 90: Image.Transpose.ROTATE_90, 180: Image.Transpose.ROTATE_180,
            270: Image.Transpose.ROTATE_270}[rotation]
    if turn is not None:
        want = want.transpose(turn)
    left, top = ORIGIN[0] + x, ORIGIN[1] + y
    box = (left, top, left + want.width * scale, top + want.height * scale)
    ink = printed.convert('L').point(lambda v: 255 if v < 250 else 0).getbbox()
    # The library rounds an image's rows to the pixel above its edge: one
    # pixel of play in where it starts, none in its size.
    if ink is None or ink[2] - ink[0] != box[2] - box[0] or ink[3] - ink[1] != box[3] - box[1] or \
            abs(ink[0] - box[0]) > 1 or abs(ink[1] - box[1]) > 1:
        return 'the image covers %s, not %s' % (ink, box)
    left, top = ink[0], ink[1]
    worst = 0
    at = None
    for v in range(want.height):
        for u in range(want.width):
            # The middle of each enlarged pixel: its edges are the scaler's.
            got = printed.getpixel((left + u * scale + scale // 2, top + v * scale + scale // 2))
            diff = max(abs(a - b) for a, b in zip(got, want.getpixel((u, v))))
            if diff > worst:
                worst, at = diff, (u, v, got, want.getpixel((u, v)))
    if worst > tolerance:
        return 'pixel %s printed %s where the picture has %s' % (at[:2], at[2], at[3])
    return 'ok'


if __name__ == '__main__':
    if sys.argv[1] == 'make':
        make(sys.argv[2])
    else:
        page, file = sys.argv[2], sys.argv[3]
        rotation, x, y, scale, tolerance = (int(v) for v in sys.argv[4:9])
        print(check(page, file, rotation, x, y, scale, tolerance))
