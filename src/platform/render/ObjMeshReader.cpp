/*
 * Reads OBJ text line by line into lists of positions, texture coordinates and normals, and builds
 * the mesh from the faces that index them. A face can refer just to entries above it in the text,
 * because its indices are resolved as soon as it is read. Corners with the same three indices
 * share a vertex, and polygons are cut into triangles. The work is done on a local mesh, so a
 * failed read leaves the caller's mesh as it was.
 */
#include "platform/render/ObjMeshReader.h"

#include <charconv>
#include <map>
#include <tuple>
#include <vector>

namespace ghast {
namespace {

struct Cursor {
  std::string_view rest;
  void SkipSpace() {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  }
  // Takes the next word off the line. An empty result means the line is used up, which is what
  // ends the corner loop in Parse.
  std::string_view Word() {
    SkipSpace();
    std::size_t n = 0;
    while (n < rest.size() && rest[n] != ' ' && rest[n] != '\t') ++n;
    std::string_view w = rest.substr(0, n);
    rest.remove_prefix(n);
    return w;
  }
};

// The whole word has to be a number: "1.5x" fails, and so does "+1", as from_chars takes no plus
// sign.
bool ToFloat(std::string_view s, float& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

// Refuses 0, since OBJ counts from 1. That leaves 0 free to mean "not given" in a corner's parts.
bool ToIndex(std::string_view s, int& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && out != 0;
}

// A 1-based (or negative, from the end) OBJ index into a list of `count`, as 0-based.
bool Resolve(int index, std::size_t count, int& out) {
  // With 8 entries, 1 becomes 0, -1 becomes 7, and both 9 and -9 are out of range.
  const long long i = index > 0 ? index - 1LL : static_cast<long long>(count) + index;
  if (i < 0 || i >= static_cast<long long>(count)) return false;
  out = static_cast<int>(i);
  return true;
}

}  // namespace

bool ObjMeshReader::Parse(std::string_view text, Mesh& out, std::string& error) {
  std::vector<Vector3> positions;
  std::vector<Vector2> uvs;
  std::vector<Vector3> normals;
  // Maps resolved position, texture and normal indices, -1 for none, to the vertex made for them.
  std::map<std::tuple<int, int, int>, std::uint32_t> corners;
  Mesh mesh;
  // The final move replaces everything in `out`, so its name is carried over first.
  mesh.name = out.name;
  bool anyNormal = false;
  int lineNumber = 0;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };

  while (!text.empty()) {
    ++lineNumber;
    const std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    // The last line may lack a newline; then all the remaining text is taken, which ends the loop.
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    // Files with Windows line ends leave a carriage return that would spoil the last word.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    Cursor c{line};
    const std::string_view kind = c.Word();
    if (kind.empty()) continue;

    if (kind == "v" || kind == "vn" || kind == "vt") {
      const int needed = kind == "vt" ? 2 : 3;
      float v[3] = {0, 0, 0};
      // Numbers beyond the needed ones, such as a fourth on a `v` line, are not looked at.
      for (int i = 0; i < needed; ++i)
        if (!ToFloat(c.Word(), v[i]))
          return fail("bad number in a '" + std::string(kind) + "' line");
      if (kind == "v") positions.emplace_back(v[0], v[1], v[2]);
      if (kind == "vn") normals.emplace_back(v[0], v[1], v[2]);
      if (kind == "vt") uvs.emplace_back(v[0], v[1]);
    } else if (kind == "f") {
      std::vector<std::uint32_t> face;
      for (std::string_view w = c.Word(); !w.empty(); w = c.Word()) {
        int parts[3] = {0, 0, 0};
        int part = 0;
        std::size_t start = 0;
        // Runs one step past the end so that the last field is closed like the others. "3//7"
        // gives the fields "3", "" and "7", so parts becomes {3, 0, 7}.
        for (std::size_t i = 0; i <= w.size(); ++i) {
          if (i < w.size() && w[i] != '/') continue;
          if (part > 2) return fail("a corner has more than three indices");
          const std::string_view field = w.substr(start, i - start);
          if (!field.empty() && !ToIndex(field, parts[part])) return fail("bad index in a face");
          if (field.empty() && part == 0) return fail("a corner without a position");
          ++part;
          start = i + 1;
        }
        int p = -1, t = -1, n = -1;
        if (!Resolve(parts[0], positions.size(), p)) return fail("position index out of range");
        if (parts[1] != 0 && !Resolve(parts[1], uvs.size(), t))
          return fail("texture index out of range");
        if (parts[2] != 0 && !Resolve(parts[2], normals.size(), n))
          return fail("normal index out of range");
        // emplace keeps an existing entry, so a repeated corner returns its old index; the current
        // vertex count is used for a new one.
        auto [it, isNew] = corners.emplace(std::make_tuple(p, t, n),
                                           static_cast<std::uint32_t>(mesh.vertices.size()));
        if (isNew) {
          // The three lists grow together, with zeros for what a corner lacks, so that one index
          // fits them all.
          mesh.vertices.push_back(positions[static_cast<std::size_t>(p)]);
          mesh.uvs.push_back(t >= 0 ? uvs[static_cast<std::size_t>(t)] : Vector2(0.0f));
          mesh.normals.push_back(n >= 0 ? normals[static_cast<std::size_t>(n)] : Vector3(0.0f));
          anyNormal = anyNormal || n >= 0;
        }
        face.push_back(it->second);
      }
      if (face.size() < 3) return fail("a face needs at least three corners");
      // Fans out from the first corner: 0 1 2 3 becomes 0 1 2 and 0 2 3. This covers convex
      // polygons correctly.
      for (std::size_t i = 1; i + 1 < face.size(); ++i)
        mesh.indices.insert(mesh.indices.end(), {face[0], face[i], face[i + 1]});
    }
    // Anything else (o, g, s, usemtl, mtllib, l, p) does not shape the mesh.
  }
  if (mesh.indices.empty()) {
    lineNumber = 0;
    error = "no faces";
    return false;
  }
  // If no corner named a normal, the list holds nothing but filler zeros. With a mix it stays,
  // zeros included.
  if (!anyNormal) mesh.normals.clear();
  out = std::move(mesh);
  return true;
}

}  // namespace ghast
