// NUVFmuDLNameToolsFileView.h
// The rows of a list of DLNames and files: file records that keep the raw values next to the texts
// the list columns show, and views that hold records in the order they were added and sort them.
#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "NUVHResult.h"
#include "NUVTime.h"
#include "NUVUnicodeString.h"

// One class serves as record and as view: a view is the head record (kind 0, empty texts) of its
// chain of records. Views are made by CreateView and gone with DestroyView; every view alive is in
// one process-wide registry.
class NUVFmuDLNameToolsFileView {
public:
  enum SortKey {
    SortByName = 0,      // kind rule, then name
    SortByLocation = 1,  // kind rule, then location
    SortByDLName = 2,    // kind rule, then DLName
    SortByType = 3,      // kind rule, then for two DLNames name, otherwise type then name
    SortBySize = 4,      // kind rule, then for two DLNames name, otherwise size in KB then name
    SortByDate = 5,      // kind rule, then for two DLNames name, otherwise time then name
  };
  static constexpr int SortKeyCount = 6;

  // Record kinds.
  static constexpr int EntryKind = 0;   // an entry without details
  static constexpr int DLNameKind = 1;
  static constexpr int FileKind = 2;

  // A new empty view, registered. The first view of the process loads the unit text and, when
  // "ReplayPurify" or "ReplayPurcov" is defined, has every view still alive freed at exit.
  static HRESULT CreateView(NUVFmuDLNameToolsFileView*& view);
  // Unregisters the view and deletes it with its records; a view not in the registry is left alone.
  static void DestroyView(NUVFmuDLNameToolsFileView* view);
  // Appends a record, its time truncated to the minute and its date taken in the local time of now
  // (the size and date texts are written from them when asked for). E_FAIL when view is null.
  static HRESULT AddRecord(NUVFmuDLNameToolsFileView* view, const NUVUnicodeString& name,
                           const NUVUnicodeString& location, const NUVUnicodeString& dlname, int kind,
                           const NUVUnicodeString& type, std::uint32_t sizeInKB, const NUVTime& time);
  static void RemoveAllRecords(NUVFmuDLNameToolsFileView* view);
  // 1 and the record's values when found, 0 otherwise (outputs untouched). A location that is not
  // empty finds the first record of that location; an empty one the first record of that name.
  static int FindRecord(NUVFmuDLNameToolsFileView* view, const NUVUnicodeString& name,
                        const NUVUnicodeString& location, const NUVUnicodeString& ignored, int& kind,
                        NUVUnicodeString& type, std::uint32_t& sizeInKB, NUVTime& time);
  // A new array of the view's records sorted by key (stable: equal records keep the order they were
  // added in) and its length; each record's rank for key is its index. A key outside 0..5 gives chain
  // order and no rank. A view without records leaves both outputs untouched. The caller frees the
  // array with FreeSortedRecords; the records stay the view's.
  static void SortRecords(NUVFmuDLNameToolsFileView* view, int key, NUVFmuDLNameToolsFileView**& records,
                          int& count);
  static void FreeSortedRecords(NUVFmuDLNameToolsFileView**& records);
  // Destroys every registered view with its records, then the unit text.
  static void DestroyAllViews();

  // The size in KB of a size in bytes: bytes / 1024, remainder dropped, capped at the largest value.
  static std::uint32_t SizeInKB(std::uint64_t bytes);
  // Number of views alive; the unit text (" Kb" unless the catalog says otherwise).
  static int GetViewCount();
  static NUVUnicodeString GetUnitText();
  // The order of SortRecords for key 0..5: negative when a comes first, 0 when equal, positive after.
  static int Compare(const NUVFmuDLNameToolsFileView* a, const NUVFmuDLNameToolsFileView* b, int key);

  // A record's values.
  const NUVUnicodeString& GetName() const { return name_; }
  const NUVUnicodeString& GetLocation() const;
  const NUVUnicodeString& GetDLName() const;
  // The size in KB and the unit ("1" under 2 KB, so an existing file never reads as empty); empty
  // for a DLName.
  NUVUnicodeString GetSizeText() const;
  const NUVUnicodeString& GetType() const;
  // The local date and minute of the record's time when it was added ("03/09/26 :: 14:05"); empty
  // for a time the calendar cannot hold.
  NUVUnicodeString GetDateText() const;
  int GetKind() const { return kind_; }
  std::uint32_t GetSizeInKB() const { return sizeInKB_; }
  const NUVTime& GetTime() const { return time_; }
  // Position in the last sort by key, -1 until sorted (and for a key outside 0..5).
  int GetRank(int key) const { return key >= 0 && key < SortKeyCount ? ranks_[key] : -1; }
  const NUVFmuDLNameToolsFileView* GetNextRecord() const { return next_; }

  // A view's chain.
  const NUVFmuDLNameToolsFileView* GetFirstRecord() const { return head_ ? head_->first : nullptr; }
  int GetRecordCount() const { return head_ ? head_->count : 0; }

  NUVFmuDLNameToolsFileView(const NUVFmuDLNameToolsFileView&) = delete;
  NUVFmuDLNameToolsFileView& operator=(const NUVFmuDLNameToolsFileView&) = delete;

private:
  NUVFmuDLNameToolsFileView() = default;
  ~NUVFmuDLNameToolsFileView() = default;
  static void DeleteRecords(NUVFmuDLNameToolsFileView* view);
  static void DeleteChain(NUVFmuDLNameToolsFileView* first);

  // Where a record was found, kept apart: most records have neither.
  struct Place {
    NUVUnicodeString location;
    NUVUnicodeString dlname;
  };
  // The local minute of the record's time when it was added.
  struct LocalMinute {
    std::int32_t year = 0;  // since 1900
    std::uint8_t month = 0, day = 0, hour = 0, minute = 0;
    bool valid = false;
  };
  // A view's own fields: its chain of records, the registry's link, spare records.
  struct Head {
    NUVFmuDLNameToolsFileView* first = nullptr;
    NUVFmuDLNameToolsFileView* last = nullptr;
    std::int32_t count = 0;
    NUVFmuDLNameToolsFileView* nextView = nullptr;  // the registry's link
    // The records in chain order, for sorting without walking the chain record by record.
    std::vector<NUVFmuDLNameToolsFileView*> chainOrder;
    // Records removed from the view, kept with the storage of their texts for the next records
    // added (a view emptied and filled again makes no new allocations); freed with the view.
    NUVFmuDLNameToolsFileView* spare = nullptr;
    // The storage of the view's records, a few hundred a block: a long list costs a few
    // allocations, not one a record (each record is in the chain or the spare ones).
    std::vector<void*> blocks;
    std::size_t blockUsed = 0;
    std::size_t blockSize = 0;
    // Each type text the view's records have, once: a folder's files share a few.
    std::unordered_set<NUVUnicodeString> types;
    const NUVUnicodeString* lastType = nullptr;
  };
  // A new record in the view's blocks.
  static NUVFmuDLNameToolsFileView* NewRecord(Head& head);

  NUVUnicodeString name_;
  const NUVUnicodeString* type_ = nullptr;  // the view's text of it (Head::types); null: empty
  Place* place_ = nullptr;      // null: empty location and DLName
  std::int32_t kind_ = EntryKind;
  std::uint32_t sizeInKB_ = 0;
  NUVTime time_;                // truncated to the minute
  LocalMinute localMinute_;
  std::int32_t ranks_[SortKeyCount] = {-1, -1, -1, -1, -1, -1};
  NUVFmuDLNameToolsFileView* next_ = nullptr;
  Head* head_ = nullptr;        // a view's; null for a record
};
