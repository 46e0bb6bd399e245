// NUVFmuDLNameToolsFileView.cpp
#include "NUVFmuDLNameToolsFileView.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <ctime>
#include <limits>
#include <new>
#include <string>

#include "NUVCallOnExit.h"
#include "NUVEnv.h"
#include "NUVMsgCatalog.h"

namespace {

// The process-wide registry of views: a chain through each head's next-view link.
NUVFmuDLNameToolsFileView* gFirstView = nullptr;
int gViewCount = 0;
NUVUnicodeString* gUnitText = nullptr;
bool gExitCleanUpChecked = false;

const NUVUnicodeString& UnitText() {
  if (!gUnitText)
    gUnitText = new NUVUnicodeString(
        NUVMsgCatalog::BuildMessage("NUVFmuDLNameToolsFileView", "Unit.Title", nullptr, 0, NUVUnicodeString(" Kb")));
  return *gUnitText;
}

const NUVUnicodeString& EmptyText() {
  static const NUVUnicodeString empty;
  return empty;
}

// -1, 0 or 1 for a smaller, equal or greater value.
template <class T>
int Order(const T& a, const T& b) {
  if (a > b) return 1;
  if (a < b) return -1;
  return 0;
}

// The order of the units p[0..m) and q[0..n) as the text class's < and > give it: the first
// differing unit decides, else the shorter comes first. One pass, four units a step.
int UnitOrder(const char16_t* p, std::size_t m, const char16_t* q, std::size_t n) {
  const std::size_t common = std::min(m, n);
  std::size_t i = 0;
  for (; i + 4 <= common; i += 4) {
    std::uint64_t u, v;
    std::memcpy(&u, p + i, sizeof u);
    std::memcpy(&v, q + i, sizeof v);
    if (u != v) break;
  }
  for (; i < common; ++i)
    if (p[i] != q[i]) return p[i] < q[i] ? -1 : 1;
  return m < n ? -1 : m > n ? 1 : 0;
}

int Order(const NUVUnicodeString& a, const NUVUnicodeString& b) {
  return UnitOrder(a.Units().data(), a.Units().size(), b.Units().data(), b.Units().size());
}

// Four units of a text from unit from on as one number that orders as those units do (missing
// units count as 0): a smaller number means a smaller text when the units before are equal.
std::uint64_t UnitsAsNumber(const std::u16string& units, std::size_t from) {
  std::uint64_t number = 0;
  for (std::size_t i = from; i < from + 4; ++i)
    number = (number << 16) | (i < units.size() ? static_cast<std::uint64_t>(units[i]) : 0u);
  return number;
}

// What the sort compares first, taken once from each record so that most comparisons never reach
// the records: the kind group (DLNames first), then the key's first comparison as two numbers and
// the units that follow them (RestOf). The numbers are either the first eight units of the key's
// text, or the size or time and the first four units of the name that breaks their ties. They order
// as Compare does; when they and the units after them are all equal, Compare decides. 32 bytes: the
// sort of a long list holds two of them a record.
struct SortEntry {
  std::uint64_t high;
  std::uint64_t low;
  NUVFmuDLNameToolsFileView* record;
  std::uint32_t position;  // in the order of adding
  std::uint32_t group;
};

std::uint32_t Length(const std::u16string& text) { return static_cast<std::uint32_t>(text.size()); }

void SetText(SortEntry& e, const std::u16string& text) {
  e.high = UnitsAsNumber(text, 0);
  e.low = UnitsAsNumber(text, 4);
}

void SetNumberAndText(SortEntry& e, std::uint64_t number, const std::u16string& text) {
  e.high = number;
  e.low = UnitsAsNumber(text, 0);
}

// The units of a text after those its sort numbers hold: from unit skip on.
struct Rest {
  const char16_t* units;
  std::uint32_t length;
};
Rest RestAfter(const std::u16string& text, std::uint32_t skip) {
  if (Length(text) <= skip) return {text.data(), 0};
  return {text.data() + skip, Length(text) - skip};
}

// Four units of units[0..length) from unit from on as one number, as UnitsAsNumber gives them.
std::uint64_t UnitsAsNumber(const char16_t* units, std::size_t length, std::size_t from) {
  std::uint64_t number = 0;
  for (std::size_t i = from; i < from + 4; ++i) number = (number << 16) | (i < length ? static_cast<std::uint64_t>(units[i]) : 0u);
  return number;
}

// Sorts the n entries at first as less orders them, with a stable radix sort by group, high and low
// over their bytes (a byte every entry shares costs no pass: names in Latin letters leave half of
// them out), which keeps the order of adding. A long run of entries equal in all three (names with a
// common beginning) is sorted the same way by the next eight units of its rest, its high and low
// given back after; a short run, or one past the depth limit, is sorted by less.
template <class Less, class RestOf>
void RadixSort(SortEntry* first, std::size_t n, std::vector<SortEntry>& scratch, const Less& less, const RestOf& restOf,
               std::size_t depth) {
  constexpr std::size_t kShortRun = 512;
  constexpr std::size_t kDepths = 8;
  if (n < kShortRun || depth > kDepths) {
    std::sort(first, first + n, less);
    return;
  }
  // Digit d, least significant first: low's eight bytes, high's eight, then the group.
  constexpr int kDigits = 17;
  auto digit = [](const SortEntry& e, int d) -> std::uint32_t {
    if (d < 8) return static_cast<std::uint32_t>(e.low >> (8 * d)) & 0xFFu;
    if (d < 16) return static_cast<std::uint32_t>(e.high >> (8 * (d - 8))) & 0xFFu;
    return e.group & 0xFFu;
  };
  std::vector<std::array<std::size_t, 256>> counts(kDigits);
  for (auto& c : counts) c.fill(0);
  for (std::size_t i = 0; i < n; ++i)
    for (int d = 0; d < kDigits; ++d) ++counts[static_cast<std::size_t>(d)][digit(first[i], d)];
  // Many entries: first split in place by their most significant byte that differs, each part then
  // sorted by itself, so that the scratch is never as large as a long list (the order of equal
  // entries is the comparison's, position last, either way).
  constexpr std::size_t kInPlace = 16384;
  if (n > kInPlace) {
    int top = kDigits - 1;
    while (top >= 0 && counts[static_cast<std::size_t>(top)][digit(first[0], top)] == n) --top;
    if (top >= 0) {
      const std::array<std::size_t, 256>& c = counts[static_cast<std::size_t>(top)];
      std::array<std::size_t, 256> begin{}, next{};
      std::size_t at = 0;
      for (std::size_t b = 0; b < 256; ++b) {
        begin[b] = next[b] = at;
        at += c[b];
      }
      for (std::size_t b = 0; b < 256; ++b) {
        const std::size_t end = begin[b] + c[b];
        while (next[b] < end) {
          SortEntry e = first[next[b]];
          for (std::uint32_t d = digit(e, top); d != b; d = digit(e, top)) std::swap(e, first[next[d]++]);
          first[next[b]++] = e;
        }
      }
      for (std::size_t b = 0; b < 256; ++b)
        if (c[b] > 0) RadixSort(first + begin[b], c[b], scratch, less, restOf, depth);
      return;
    }
  }
  if (scratch.size() < n) scratch.resize(n);
  SortEntry* from = first;
  SortEntry* to = scratch.data();
  for (int d = 0; d < kDigits; ++d) {
    std::array<std::size_t, 256>& c = counts[static_cast<std::size_t>(d)];
    if (c[digit(from[0], d)] == n) continue;  // every entry has this byte
    std::size_t at = 0;
    for (std::size_t& slot : c) {
      const std::size_t here = slot;
      slot = at;
      at += here;
    }
    for (std::size_t i = 0; i < n; ++i) to[c[digit(from[i], d)]++] = from[i];
    std::swap(from, to);
  }
  if (from != first) std::copy(from, from + n, first);

  // A run of entries equal in all three takes the next eight units of its rest as its numbers: a long
  // run is sorted by them the same way, a shorter one by less, which then mostly compares numbers
  // instead of reading the records.
  constexpr std::size_t kKeyedRun = 8;
  const std::size_t offset = 8 * depth;  // the units of rest the run's entries share
  for (std::size_t i = 0; i < n;) {
    std::size_t j = i + 1;
    while (j < n && first[j].group == first[i].group && first[j].high == first[i].high && first[j].low == first[i].low) ++j;
    if (j - i >= kKeyedRun) {
      const std::uint64_t high = first[i].high, low = first[i].low;
      bool more = false;
      for (std::size_t k = i; k < j; ++k) {
        SortEntry& e = first[k];
        const Rest rest = restOf(e);
        e.high = UnitsAsNumber(rest.units, rest.length, offset);
        e.low = UnitsAsNumber(rest.units, rest.length, offset + 4);
        more = more || rest.length > offset;
      }
      if (more && j - i >= kShortRun) RadixSort(first + i, j - i, scratch, less, restOf, depth + 1);
      else std::sort(first + i, first + j, less);
      for (std::size_t k = i; k < j; ++k) {
        first[k].high = high;
        first[k].low = low;
      }
    } else if (j - i > 1) {
      std::sort(first + i, first + j, less);
    }
    i = j;
  }
}

}  // namespace

HRESULT NUVFmuDLNameToolsFileView::CreateView(NUVFmuDLNameToolsFileView*& view) {
  view = nullptr;
  UnitText();  // also again after DestroyAllViews released it
  if (!gExitCleanUpChecked) {
    gExitCleanUpChecked = true;
    if (NUVGetEnv("ReplayPurify") || NUVGetEnv("ReplayPurcov")) NUVCallOnExit(DestroyAllViews, 3);
  }
  view = new NUVFmuDLNameToolsFileView();
  view->head_ = new Head();
  view->head_->nextView = gFirstView;
  gFirstView = view;
  ++gViewCount;
  return S_OK;
}

void NUVFmuDLNameToolsFileView::DestroyView(NUVFmuDLNameToolsFileView* view) {
  if (!view) return;
  for (NUVFmuDLNameToolsFileView** link = &gFirstView; *link; link = &(*link)->head_->nextView) {
    if (*link != view) continue;
    *link = view->head_->nextView;
    --gViewCount;
    DeleteRecords(view);
    DeleteChain(view->head_->spare);
    for (void* block : view->head_->blocks) ::operator delete(block);
    delete view->head_;
    delete view;
    return;
  }
}

void NUVFmuDLNameToolsFileView::DeleteChain(NUVFmuDLNameToolsFileView* first) {
  // One record after the other: a recursive chain delete would run out of stack on long lists.
  for (NUVFmuDLNameToolsFileView* r = first; r;) {
    NUVFmuDLNameToolsFileView* next = r->next_;
    delete r->place_;
    r->~NUVFmuDLNameToolsFileView();  // its storage is the view's blocks'
    r = next;
  }
}

NUVFmuDLNameToolsFileView* NUVFmuDLNameToolsFileView::NewRecord(Head& head) {
  if (head.blockUsed == head.blockSize) {
    // Blocks grow from 8 records to 512 (under 80 KB: from the heap, not a mapping of its own).
    head.blockSize = std::min<std::size_t>(head.blockSize == 0 ? 8 : head.blockSize * 2, 512);
    head.blocks.push_back(::operator new(head.blockSize * sizeof(NUVFmuDLNameToolsFileView)));
    head.blockUsed = 0;
  }
  void* at = static_cast<NUVFmuDLNameToolsFileView*>(head.blocks.back()) + head.blockUsed++;
  return new (at) NUVFmuDLNameToolsFileView();
}

void NUVFmuDLNameToolsFileView::DeleteRecords(NUVFmuDLNameToolsFileView* view) {
  DeleteChain(view->head_->first);
  view->head_->first = view->head_->last = nullptr;
  view->head_->count = 0;
  view->head_->chainOrder.clear();
}

HRESULT NUVFmuDLNameToolsFileView::AddRecord(NUVFmuDLNameToolsFileView* view, const NUVUnicodeString& name,
                                             const NUVUnicodeString& location, const NUVUnicodeString& dlname,
                                             int kind, const NUVUnicodeString& type, std::uint32_t sizeInKB,
                                             const NUVTime& time) {
  if (!view || !view->head_) return E_FAIL;
  Head& head = *view->head_;
  NUVFmuDLNameToolsFileView* r = head.spare;
  if (r) {
    // A removed record again: every value is set below (assigned into the storage it has).
    head.spare = r->next_;
    r->next_ = nullptr;
    std::fill(std::begin(r->ranks_), std::end(r->ranks_), -1);
  } else {
    r = NewRecord(head);
  }
  r->name_ = name;
  if (!location.IsEmpty() || !dlname.IsEmpty()) {
    if (!r->place_) r->place_ = new Place();
    r->place_->location = location;
    r->place_->dlname = dlname;
  } else if (r->place_) {
    delete r->place_;
    r->place_ = nullptr;
  }
  r->kind_ = kind;
  if (type.IsEmpty()) {
    r->type_ = nullptr;
  } else if (head.lastType && *head.lastType == type) {
    r->type_ = head.lastType;
  } else {
    r->type_ = head.lastType = &*head.types.insert(type).first;  // elements stay where they are
  }
  r->sizeInKB_ = sizeInKB;
  // One conversion gives both the seconds to drop and the local minute; a time that cannot be
  // converted keeps its seconds (none are known) and shows no date.
  std::tm fields{};
  r->localMinute_ = LocalMinute();
  if (kind == DLNameKind && time == NUVTime()) {
    r->time_ = time;  // a DLName whose folder is missing has no date to show
  } else if (time.GetFields(0, fields)) {
    r->time_ = time - NUVTimeSpan(0, 0, 0, fields.tm_sec);
    r->localMinute_ = {fields.tm_year, static_cast<std::uint8_t>(fields.tm_mon), static_cast<std::uint8_t>(fields.tm_mday),
                       static_cast<std::uint8_t>(fields.tm_hour), static_cast<std::uint8_t>(fields.tm_min), true};
  } else {
    r->time_ = time;
  }
  if (head.last) head.last->next_ = r;
  else head.first = r;
  head.last = r;
  ++head.count;
  head.chainOrder.push_back(r);
  return S_OK;
}

void NUVFmuDLNameToolsFileView::RemoveAllRecords(NUVFmuDLNameToolsFileView* view) {
  if (!view || !view->head_) return;
  Head& head = *view->head_;
  if (head.first && head.last) {
    // The whole chain goes to the spare records at once.
    head.last->next_ = head.spare;
    head.spare = head.first;
  }
  head.first = head.last = nullptr;
  head.count = 0;
  head.chainOrder.clear();
}

int NUVFmuDLNameToolsFileView::FindRecord(NUVFmuDLNameToolsFileView* view, const NUVUnicodeString& name,
                                          const NUVUnicodeString& location, const NUVUnicodeString&, int& kind,
                                          NUVUnicodeString& type, std::uint32_t& sizeInKB, NUVTime& time) {
  if (!view || !view->head_) return 0;
  const bool byLocation = !location.IsEmpty();
  for (const NUVFmuDLNameToolsFileView* r = view->head_->first; r; r = r->next_) {
    if (byLocation ? r->GetLocation() != location : r->name_ != name) continue;
    kind = r->kind_;
    type = r->GetType();
    sizeInKB = r->sizeInKB_;
    time = r->time_;
    return 1;
  }
  return 0;
}

int NUVFmuDLNameToolsFileView::Compare(const NUVFmuDLNameToolsFileView* a, const NUVFmuDLNameToolsFileView* b,
                                       int key) {
  const bool aDLName = a->kind_ == DLNameKind, bDLName = b->kind_ == DLNameKind;
  if (aDLName != bDLName) return aDLName ? -1 : 1;  // DLNames first
  switch (key) {
    case SortByName: return Order(a->name_, b->name_);
    case SortByLocation: return Order(a->GetLocation(), b->GetLocation());
    case SortByDLName: return Order(a->GetDLName(), b->GetDLName());
    default: break;
  }
  if (aDLName) return Order(a->name_, b->name_);
  int order = 0;
  switch (key) {
    case SortByType: order = Order(a->GetType(), b->GetType()); break;
    case SortBySize: order = Order(a->sizeInKB_, b->sizeInKB_); break;
    case SortByDate: order = Order(a->time_, b->time_); break;
    default: return 0;
  }
  return order != 0 ? order : Order(a->name_, b->name_);
}

void NUVFmuDLNameToolsFileView::SortRecords(NUVFmuDLNameToolsFileView* view, int key,
                                            NUVFmuDLNameToolsFileView**& records, int& count) {
  if (!view || !view->head_ || !view->head_->first || view->head_->count <= 0) return;
  const Head& head = *view->head_;
  // The records in chain order; the array is made once the sort's own storage is gone, so that a
  // long list's sort never holds the three at once.
  std::vector<NUVFmuDLNameToolsFileView*> chain;
  const bool ordered = head.chainOrder.size() == static_cast<std::size_t>(head.count);
  if (!ordered) {
    chain.reserve(static_cast<std::size_t>(head.count));
    for (NUVFmuDLNameToolsFileView* r = head.first; r && chain.size() < static_cast<std::size_t>(head.count); r = r->next_)
      chain.push_back(r);
  }
  const std::vector<NUVFmuDLNameToolsFileView*>& inOrder = ordered ? head.chainOrder : chain;
  const int filled = static_cast<int>(inOrder.size());
  NUVFmuDLNameToolsFileView** array = nullptr;
  if (key < 0 || key >= SortKeyCount) {
    array = new NUVFmuDLNameToolsFileView*[static_cast<std::size_t>(head.count)];
    std::copy(inOrder.begin(), inOrder.end(), array);
  } else {
    std::vector<SortEntry> entries(static_cast<std::size_t>(filled));
    for (int i = 0; i < filled; ++i) {
      NUVFmuDLNameToolsFileView* r = inOrder[static_cast<std::size_t>(i)];
      SortEntry& e = entries[static_cast<std::size_t>(i)];
      e.record = r;
      e.position = static_cast<std::uint32_t>(i);
      e.group = r->kind_ == DLNameKind ? 0 : 1;
      if (key == SortByName || (key >= SortByType && e.group == 0)) SetText(e, r->name_.Units());
      else if (key == SortByLocation) SetText(e, r->GetLocation().Units());
      else if (key == SortByDLName) SetText(e, r->GetDLName().Units());
      else if (key == SortByType) SetText(e, r->GetType().Units());
      else if (key == SortBySize) SetNumberAndText(e, r->sizeInKB_, r->name_.Units());
      else SetNumberAndText(e, static_cast<std::uint64_t>(r->time_.GetTime()) ^ (std::uint64_t{1} << 63), r->name_.Units());
    }
    // Equal records keep the order they were added in: the position breaks the last tie, so the
    // order is total and an unstable sort gives the stable order.
    // The units of the key's text after those the numbers hold, read from the record when the
    // numbers are equal.
    auto restOf = [key](const SortEntry& e) -> Rest {
      const NUVFmuDLNameToolsFileView* r = e.record;
      if (key == SortByName || (key >= SortByType && e.group == 0)) return RestAfter(r->name_.Units(), 8);
      if (key == SortByLocation) return RestAfter(r->GetLocation().Units(), 8);
      if (key == SortByDLName) return RestAfter(r->GetDLName().Units(), 8);
      if (key == SortByType) return RestAfter(r->GetType().Units(), 8);
      return RestAfter(r->name_.Units(), 4);
    };
    std::vector<SortEntry> scratch;
    RadixSort(entries.data(), entries.size(), scratch, [key, &restOf](const SortEntry& a, const SortEntry& b) {
      if (a.group != b.group) return a.group < b.group;
      if (a.high != b.high) return a.high < b.high;
      if (a.low != b.low) return a.low < b.low;
      const Rest p = restOf(a), q = restOf(b);
      if (const int order = UnitOrder(p.units, p.length, q.units, q.length)) return order < 0;
      if (const int order = Compare(a.record, b.record, key)) return order < 0;
      return a.position < b.position;
    }, restOf, 0);
    std::vector<SortEntry>().swap(scratch);
    array = new NUVFmuDLNameToolsFileView*[static_cast<std::size_t>(head.count)];
    for (int i = 0; i < filled; ++i) {
      array[i] = entries[static_cast<std::size_t>(i)].record;
      array[i]->ranks_[key] = i;
    }
  }
  records = array;
  count = filled;
}

void NUVFmuDLNameToolsFileView::FreeSortedRecords(NUVFmuDLNameToolsFileView**& records) {
  delete[] records;
  records = nullptr;
}

void NUVFmuDLNameToolsFileView::DestroyAllViews() {
  while (gFirstView) DestroyView(gFirstView);
  delete gUnitText;
  gUnitText = nullptr;
}

std::uint32_t NUVFmuDLNameToolsFileView::SizeInKB(std::uint64_t bytes) {
  const std::uint64_t kb = bytes / 1024;
  constexpr std::uint64_t largest = std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(kb > largest ? largest : kb);
}

int NUVFmuDLNameToolsFileView::GetViewCount() { return gViewCount; }

NUVUnicodeString NUVFmuDLNameToolsFileView::GetUnitText() { return UnitText(); }

const NUVUnicodeString& NUVFmuDLNameToolsFileView::GetLocation() const {
  return place_ ? place_->location : EmptyText();
}

const NUVUnicodeString& NUVFmuDLNameToolsFileView::GetType() const { return type_ ? *type_ : EmptyText(); }

const NUVUnicodeString& NUVFmuDLNameToolsFileView::GetDLName() const { return place_ ? place_->dlname : EmptyText(); }

NUVUnicodeString NUVFmuDLNameToolsFileView::GetSizeText() const {
  NUVUnicodeString text;
  if (kind_ == DLNameKind || head_) return text;
  // Under 2 KB shows "1": an existing file never reads as empty. Written unsigned, so no size wraps.
  text.BuildFromNum(static_cast<unsigned long long>(sizeInKB_ == 0 ? 1u : sizeInKB_));
  text += UnitText();
  return text;
}

NUVUnicodeString NUVFmuDLNameToolsFileView::GetDateText() const {
  if (!localMinute_.valid) return NUVUnicodeString();
  // The text depends on nothing but the minute, so the last one written serves every record of
  // that minute (a folder's files often share it).
  static LocalMinute lastMinute;
  static NUVUnicodeString lastText;
  const LocalMinute& m = localMinute_;
  if (!lastMinute.valid || lastMinute.year != m.year || lastMinute.month != m.month || lastMinute.day != m.day ||
      lastMinute.hour != m.hour || lastMinute.minute != m.minute) {
    std::tm fields{};
    fields.tm_year = m.year;
    fields.tm_mon = m.month;
    fields.tm_mday = m.day;
    fields.tm_hour = m.hour;
    fields.tm_min = m.minute;
    lastText = NUVTime::ConvertToString(fields, "%x :: %H:%M");
    lastMinute = m;
  }
  return lastText;
}
