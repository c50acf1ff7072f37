#pragma once
// Interpolation inside one cube cell cut into six tetrahedra along its main
// diagonal, the tetrahedron chosen by the order of the three fractions.
// corner(r, g, b) gives a corner's value (each index 0 or 1); fractions and
// the result are in units of `one` (4096 for the integer paths, 1.0 for the
// table sampling).
namespace colour_detail {

template <class T, class Corner>
T Tetrahedral(const Corner& corner, T fr, T fg, T fb, T one) {
  const T c000 = corner(0, 0, 0), c111 = corner(1, 1, 1);
  if (fr >= fg) {
    if (fg >= fb) return c000 * (one - fr) + corner(1, 0, 0) * (fr - fg) + corner(1, 1, 0) * (fg - fb) + c111 * fb;
    if (fr >= fb) return c000 * (one - fr) + corner(1, 0, 0) * (fr - fb) + corner(1, 0, 1) * (fb - fg) + c111 * fg;
    return c000 * (one - fb) + corner(0, 0, 1) * (fb - fr) + corner(1, 0, 1) * (fr - fg) + c111 * fg;
  }
  if (fr >= fb) return c000 * (one - fg) + corner(0, 1, 0) * (fg - fr) + corner(1, 1, 0) * (fr - fb) + c111 * fb;
  if (fg >= fb) return c000 * (one - fg) + corner(0, 1, 0) * (fg - fb) + corner(0, 1, 1) * (fb - fr) + c111 * fr;
  return c000 * (one - fb) + corner(0, 0, 1) * (fb - fg) + corner(0, 1, 1) * (fg - fr) + c111 * fr;
}

}  // namespace colour_detail
