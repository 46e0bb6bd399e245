// NUVHostDLNameTree.cpp
#include "NUVHostDLNameTree.h"

#include <algorithm>
#include <unordered_set>

// Both indexes point into all_, so they are cleared with it and filled only once the snapshot is
// complete; growing all_ afterwards would leave them dangling. After a failure they stay empty and
// Find answers null.
HRESULT NUVHostDLNameTree::Read() {
  all_.clear();
  children_.clear();
  byName_.clear();
  const HRESULT h = NUVDLNameSnapshot(all_);
  if (FAILED(h)) return h;
  for (const NUVDLNameView& d : all_) {
    children_[d.parent].push_back(&d);
    // If a name occurs twice, the later definition answers Find, while children_ keeps both.
    byName_[d.name.ConvertToChar()] = &d;
  }
  return h;
}

const NUVDLNameView* NUVHostDLNameTree::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

std::vector<std::string> NUVHostDLNameTree::ChainTo(const std::string& name) const {
  std::vector<std::string> chain;
  std::unordered_set<const NUVDLNameView*> seen;
  for (const NUVDLNameView* d = Find(name); d; d = d->parent.IsEmpty() ? nullptr : Find(d->parent.ConvertToChar())) {
    // With A below B and B below A, the climb from A meets A again and stops here.
    if (!seen.insert(d).second) return {};  // a cycle
    chain.push_back(d->name.ConvertToChar());
    if (d->parent.IsEmpty()) {
      std::reverse(chain.begin(), chain.end());
      return chain;
    }
  }
  return {};  // no DLName, or an unknown parent on the way up
}

std::vector<const NUVDLNameView*> NUVHostDLNameTree::Walk(
    const std::function<void(const NUVDLNameView&, std::size_t depth)>& visit) const {
  std::unordered_set<const NUVDLNameView*> shown;
  std::vector<std::pair<const NUVDLNameView*, std::size_t>> pending;  // definition, depth; the top is next
  auto pushChildren = [&](const NUVUnicodeString& parent, std::size_t depth) {
    auto it = children_.find(parent);
    if (it == children_.end()) return;
    // Pushed in reverse because the last one pushed is popped first: for siblings a and b, a and
    // its whole subtree are visited before b.
    for (auto c = it->second.rbegin(); c != it->second.rend(); ++c) pending.emplace_back(*c, depth);
  };
  pushChildren(NUVUnicodeString(), 0);
  while (!pending.empty()) {
    // Copied, not referenced, since pop_back and later pushes invalidate references into pending.
    auto [d, depth] = pending.back();
    pending.pop_back();
    if (!shown.insert(d).second) continue;
    visit(*d, depth);
    pushChildren(d->name, depth + 1);
  }
  std::vector<const NUVDLNameView*> unreached;
  for (const NUVDLNameView& d : all_)
    if (!shown.count(&d)) unreached.push_back(&d);
  return unreached;
}
