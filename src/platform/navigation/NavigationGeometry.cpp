/*
 * Flattens the navigation-static objects of a world into one list of world-space triangles, and
 * collects the off-mesh links beside it. A component either appends its own triangles through the
 * source interface or goes to AppendEngineSource, where boxes and meshes both end in AppendMesh.
 * Links come from a second walk, which does not ask whether their objects are navigation-static.
 */
#include "platform/navigation/NavigationGeometry.h"

#include "platform/core/World.h"
#include "platform/navigation/INavigationGeometrySource.h"
#include "platform/navigation/OffMeshLink.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"

namespace ghast {

namespace {

// The engine's own render meshes and solid colliders. Spheres and capsules are left out: level
// geometry is boxes and meshes.
void AppendEngineSource(const Component& c, NavMeshGeometrySource kind, NavMeshSourceGeometry& g) {
  const Matrix4& toWorld = c.transform().localToWorldMatrix();
  if (kind == NavMeshGeometrySource::RenderMeshes) {
    if (const auto* filter = dynamic_cast<const MeshFilter*>(&c))
      if (const Mesh* mesh = filter->mesh())
        NavigationGeometry::AppendMesh(*mesh, toWorld, g.vertices, g.indices);
    return;
  }
  const auto* collider = dynamic_cast<const Collider*>(&c);
  if (!collider || collider->isTrigger) return;
  if (const auto* box = dynamic_cast<const BoxCollider*>(collider))
    NavigationGeometry::AppendBox(box->center, box->size, toWorld, g.vertices, g.indices);
  else if (const auto* mc = dynamic_cast<const MeshCollider*>(collider); mc && mc->sharedMesh)
    NavigationGeometry::AppendMesh(*mc->sharedMesh, toWorld, g.vertices, g.indices);
}

}  // namespace

NavMeshSourceGeometry NavigationGeometry::Gather(World& world, NavMeshGeometrySource kind,
                                                 std::vector<OffMeshLink*>* links) {
  NavMeshSourceGeometry g;
  world.VisitObjects(false, [&](SceneObject& o) {
    if (!o.navigationStatic()) return false;
    for (const auto& c : o.components()) {
      if (!c->IsAlive() || !c->enabled()) continue;
      // A component with its own triangles never falls through to the engine case, even when its
      // kind is not the one wanted, so it cannot be added twice.
      if (const auto* source = dynamic_cast<const INavigationGeometrySource*>(c.get())) {
        if (source->navigationGeometryKind() == kind)
          source->AppendNavigationTriangles(g.vertices, g.indices);
      } else {
        AppendEngineSource(*c, kind, g);
      }
    }
    return false;
  });
  for (OffMeshLink* link : world.FindObjectsOfType<OffMeshLink>()) {
    if (!link->enabled() || !link->startTransform || !link->endTransform) continue;
    NavMeshSourceGeometry::Link l;
    l.start = link->startTransform->position();
    l.end = link->endTransform->position();
    l.bidirectional = link->biDirectional;
    l.area = link->area;
    if (links) {
      links->push_back(link);
      // Taken after the push, so the first link gets id 1 and 0 stays free for no link. Without
      // `links` the ids remain 0.
      l.userId = static_cast<unsigned int>(links->size());
    }
    g.links.push_back(l);
  }
  return g;
}

void NavigationGeometry::AppendMesh(const Mesh& mesh, const Matrix4& localToWorld,
                                    std::vector<Vector3>& vertices, std::vector<int>& indices) {
  // A mesh counts its indices from 0, so they are shifted past the vertices already there: after 8
  // vertices, index 2 becomes 10.
  const int base = static_cast<int>(vertices.size());
  for (const Vector3& v : mesh.vertices)
    vertices.push_back(Vector3(localToWorld * Vector4(v, 1.0f)));
  // A mirroring matrix turns the winding inside out; put it back so floors still face up.
  const bool mirrored = glm::determinant(glm::mat3(localToWorld)) < 0.0f;
  // One or two indices left over at the end are ignored, and the sum in the test keeps an empty
  // list from wrapping below zero.
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const int a = base + static_cast<int>(mesh.indices[i]);
    const int b = base + static_cast<int>(mesh.indices[i + 1]);
    const int c = base + static_cast<int>(mesh.indices[i + 2]);
    if (mirrored)
      indices.insert(indices.end(), {a, c, b});
    else
      indices.insert(indices.end(), {a, b, c});
  }
}

void NavigationGeometry::AppendBox(const Vector3& center, const Vector3& size,
                                   const Matrix4& localToWorld, std::vector<Vector3>& vertices,
                                   std::vector<int>& indices) {
  const Mesh box = Mesh::Box(size);
  // The offset acts before the object's matrix and so turns and scales with it: a centre at x = 1
  // under a scale of 2 lies 2 units from the object's origin.
  AppendMesh(box, localToWorld * glm::translate(Matrix4(1.0f), center), vertices, indices);
}

}  // namespace ghast
