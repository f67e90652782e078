#pragma once

namespace ghast {

// Which components of navigation-static objects give the build its triangles: the render
// meshes (the default) or the physics colliders. Using both would rasterise most level
// geometry twice for nothing.
enum class NavMeshGeometrySource { RenderMeshes, PhysicsColliders };

// Settings of one navigation mesh build. Agent sizes are in metres and degrees; the voxel
// sizes trade build time against how closely the mesh follows the geometry.
struct NavMeshBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
  // Tile edge in cells; 0 builds one tile over the whole level.
  int tileSize = 128;
  // Regions smaller than this many cells (squared side) are dropped; smaller than the merge
  // size are merged into a neighbour.
  int minRegionSize = 8;
  int mergeRegionSize = 20;
  float maxEdgeLength = 12.0f;
  float maxSimplificationError = 1.3f;
  NavMeshGeometrySource geometrySource = NavMeshGeometrySource::RenderMeshes;
};

}  // namespace ghast
