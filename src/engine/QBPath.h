#pragma once
// A path of points for QBObject::followPath. The node list may be shared with the caller
// (it is not copied), and nodes are kept by identity: `remove` takes out that very point.
#include <memory>
#include <vector>

#include "engine/QBPoint.h"

class QBPath {
 public:
  using NodeList = std::vector<std::shared_ptr<QBPoint>>;

  // The points in order; null after destroy().
  std::shared_ptr<NodeList> nodes;

  // Uses `nodes` itself when given, else a new empty list.
  explicit QBPath(std::shared_ptr<NodeList> nodes = nullptr);
  virtual ~QBPath() = default;

  void add(double x, double y);
  // The index is clamped to the node count.
  void addAt(double x, double y, size_t index);
  // Appends the point itself when `asReference`, else a copy of it.
  void addPoint(const std::shared_ptr<QBPoint>& point, bool asReference = false);
  void addPointAt(const std::shared_ptr<QBPoint>& point, size_t index, bool asReference = false);
  // Removes that very point and returns it; null when it is not a node.
  std::shared_ptr<QBPoint> remove(const std::shared_ptr<QBPoint>& point);
  // Removes the node at the index (clamped to the last node) and returns it; null when empty.
  std::shared_ptr<QBPoint> removeAt(size_t index);
  std::shared_ptr<QBPoint> head() const;
  std::shared_ptr<QBPoint> tail() const;
  // Drops the node list.
  virtual void destroy();

 protected:
  QBPoint _point;
};
