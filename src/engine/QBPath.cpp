/*
 * Edits an ordered list of shared points in place, so anyone else holding the same list sees each
 * change. Once destroy() has dropped the list, the editing methods do nothing and the lookups
 * return null.
 */
#include "engine/QBPath.h"

#include <algorithm>

QBPath::QBPath(std::shared_ptr<NodeList> nodeList)
    : nodes(nodeList ? std::move(nodeList) : std::make_shared<NodeList>()) {}

void QBPath::add(double x, double y) {
  if (nodes) nodes->push_back(std::make_shared<QBPoint>(x, y));
}

// An index past the end appends: with 3 nodes, index 9 becomes 3.
void QBPath::addAt(double x, double y, size_t index) {
  if (!nodes) return;
  index = std::min(index, nodes->size());
  nodes->insert(nodes->begin() + static_cast<long>(index), std::make_shared<QBPoint>(x, y));
}

// A point added by reference stays linked to the caller, so moving it later moves the node.
void QBPath::addPoint(const std::shared_ptr<QBPoint>& point, bool asReference) {
  if (!nodes || !point) return;
  nodes->push_back(asReference ? point : std::make_shared<QBPoint>(*point));
}

void QBPath::addPointAt(const std::shared_ptr<QBPoint>& point, size_t index, bool asReference) {
  if (!nodes || !point) return;
  index = std::min(index, nodes->size());
  nodes->insert(nodes->begin() + static_cast<long>(index),
                asReference ? point : std::make_shared<QBPoint>(*point));
}

std::shared_ptr<QBPoint> QBPath::remove(const std::shared_ptr<QBPoint>& point) {
  if (!nodes || !point) return nullptr;
  // Compares pointers, so a different point with equal coordinates does not match, and a point
  // added twice loses only its first entry.
  auto it = std::find(nodes->begin(), nodes->end(), point);
  if (it == nodes->end()) return nullptr;
  std::shared_ptr<QBPoint> removed = *it;
  nodes->erase(it);
  return removed;
}

std::shared_ptr<QBPoint> QBPath::removeAt(size_t index) {
  // The empty check must come first, because size() - 1 would wrap to a huge unsigned value.
  if (!nodes || nodes->empty()) return nullptr;
  index = std::min(index, nodes->size() - 1);
  std::shared_ptr<QBPoint> removed = (*nodes)[index];
  nodes->erase(nodes->begin() + static_cast<long>(index));
  return removed;
}

std::shared_ptr<QBPoint> QBPath::head() const { return nodes && !nodes->empty() ? nodes->front() : nullptr; }

std::shared_ptr<QBPoint> QBPath::tail() const { return nodes && !nodes->empty() ? nodes->back() : nullptr; }

void QBPath::destroy() { nodes = nullptr; }
