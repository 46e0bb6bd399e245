// The host's session of open documents: what the file dialog asks of a document, and the twin test.
#include <gtest/gtest.h>

#include "NUVIDocId.h"
#include "NUVDocumentSession.h"
#include "NUVFmuPrivateServices.h"
#include "NUVFmuServices.h"
#include "NUVObjectModelerServices.h"

namespace {

// Checks how the session creates, opens, finds, saves and closes documents, and when another open
// document counts as a twin for a storage path. New and Open go through the one session that
// GetSession returns, so a document left open by one test would still be there for the next.
// TearDown therefore closes everything, which lets a test expect a count of exactly 1 after one
// open. The tests hold plain document pointers and do not release them.
class DocumentSession : public ::testing::Test {
protected:
  void TearDown() override { session.CloseAll(); }

  // A failure is recorded with the type's name but does not stop the test: the caller then gets
  // whatever the session left in d, which is null if it was not touched.
  NUVDocument* New(const char* type, bool embedded = false) {
    NUVDocument* d = nullptr;
    EXPECT_EQ(session.NewDocument(type, d, embedded), S_OK) << type;
    return d;
  }
  NUVDocument* Open(const char* storage) {
    NUVDocument* d = nullptr;
    EXPECT_EQ(session.OpenDocument(storage, d), S_OK) << storage;
    return d;
  }

  NUVDocumentSession& session = NUVDocumentSession::GetSession();
};

// The id is a reference that the caller must give back, so it is released once name and folder
// have been read. The bar keeps an empty folder visible: an unsaved part gives "Part1.prt|".
std::string NameAndPath(const NUVDocument* document) {
  NUVIDocId* id = nullptr;
  EXPECT_EQ(document->GetDocId(id), S_OK);
  NUVUnicodeString name, folder;
  EXPECT_EQ(NUVFmuServices::GetDocNameAndPath(id, name, folder), S_OK);
  id->Release();
  return name.ConvertToChar() + "|" + folder.ConvertToChar();
}

}  // namespace

TEST_F(DocumentSession, ANewDocumentIsNamedAfterItsTypeAndIsNotSaved) {
  NUVDocument* part = New("Part");
  NUVDocument* second = New("Part");
  EXPECT_EQ(part->GetName().ConvertToChar(), "Part1.prt");
  EXPECT_EQ(second->GetName().ConvertToChar(), "Part2.prt");
  EXPECT_FALSE(part->IsSaved());
  EXPECT_TRUE(part->StorageName().IsEmpty());
  EXPECT_FALSE(part->IsEmbedded());

  NUVUnicodeString full, type;
  EXPECT_EQ(GetUnicodeName(part, full, type), S_OK);
  EXPECT_EQ(full.ConvertToChar(), "Part1.prt");
  EXPECT_EQ(type.ConvertToChar(), "prt");
  EXPECT_EQ(NameAndPath(part), "Part1.prt|");

  NUVDocument* none = nullptr;
  EXPECT_EQ(session.NewDocument("NoSuchType", none), E_INVALIDARG);
  EXPECT_EQ(none, nullptr);
}

TEST_F(DocumentSession, AnOpenedDocumentIsSavedUnderItsStorageAndOpensOnce) {
  NUVDocument* drawing = Open("dlname://PROJ/plan.DRW");
  ASSERT_NE(drawing, nullptr);
  EXPECT_EQ(drawing->GetType().name.ConvertToChar(), "Drawing");
  EXPECT_TRUE(drawing->IsSaved());
  EXPECT_EQ(drawing->StorageName().ConvertToChar(), "dlname://PROJ/plan.DRW");
  // A second open of the same storage answers the document already open, so the count below stays
  // 1.
  EXPECT_EQ(Open("dlname://PROJ/plan.DRW"), drawing);
  EXPECT_EQ(session.GetDocumentCount(), 1);
  EXPECT_EQ(session.FindByStorageName("dlname://PROJ/plan.DRW"), drawing);
  EXPECT_EQ(session.FindByStorageName("dlname://PROJ/plan.drw"), nullptr);  // storage names are exact

  NUVUnicodeString full, type;
  EXPECT_EQ(GetUnicodeName(drawing, full, type), S_OK);
  EXPECT_EQ(full.ConvertToChar(), "dlname://PROJ/plan.DRW");
  EXPECT_EQ(type.ConvertToChar(), "DRW");   // the file's own extension
  EXPECT_EQ(NameAndPath(drawing), "plan.DRW|dlname://PROJ");

  NUVDocument* unknown = nullptr;
  // The upper-case DRW was accepted as a Drawing, while xyz belongs to no type here. The refused
  // open leaves the pointer null and adds nothing to the session.
  EXPECT_EQ(session.OpenDocument("/tmp/notes.xyz", unknown), NUV_E_BAD_FORMAT);
  EXPECT_EQ(unknown, nullptr);
  EXPECT_EQ(session.GetDocumentCount(), 1);
}

TEST_F(DocumentSession, AnEmbeddedDocumentSaysSo) {
  NUVDocument* embedded = New("Part", true);
  EXPECT_TRUE(embedded->IsEmbedded());
  EXPECT_FALSE(embedded->IsSaved());
}

TEST_F(DocumentSession, TwinTestFindsAnotherDocumentStoredUnderThePath) {
  NUVDocument* open = Open("dlname://PROJ/bracket.prt");
  NUVDocument* fresh = New("Part");
  // Starts as a real document, so the checks below show that the call overwrites it: with the twin
  // when there is one, with null when there is none.
  NUVDocument* twin = fresh;

  EXPECT_TRUE(NUVFmuPrivateServices::IsTwinDocPresentInSession(fresh, "dlname://PROJ/bracket.prt", twin));
  EXPECT_EQ(twin, open);
  // Saving a document again where it is stored is no twin, nor is a free storage.
  EXPECT_FALSE(NUVFmuPrivateServices::IsTwinDocPresentInSession(open, "dlname://PROJ/bracket.prt", twin));
  EXPECT_EQ(twin, nullptr);
  EXPECT_FALSE(NUVFmuPrivateServices::IsTwinDocPresentInSession(fresh, "dlname://PROJ/other.prt", twin));
  EXPECT_FALSE(NUVFmuPrivateServices::IsTwinDocPresentInSession(fresh, "", twin));

  // The session itself refuses to give one storage to two documents.
  EXPECT_EQ(session.SaveDocumentAs(fresh, "dlname://PROJ/bracket.prt"), NUV_E_ALREADY_EXISTS);
  // The refused save leaves the document unsaved and free to be stored elsewhere. After the next
  // save the roles change: bracket.prt's document asks about other.prt and finds this one.
  EXPECT_FALSE(fresh->IsSaved());
  EXPECT_EQ(session.SaveDocumentAs(fresh, "dlname://PROJ/other.prt"), S_OK);
  EXPECT_TRUE(NUVFmuPrivateServices::IsTwinDocPresentInSession(open, "dlname://PROJ/other.prt", twin));
  EXPECT_EQ(twin, fresh);

  // A closed document is no twin any more.
  EXPECT_EQ(session.CloseDocument(fresh), S_OK);
  EXPECT_FALSE(NUVFmuPrivateServices::IsTwinDocPresentInSession(open, "dlname://PROJ/other.prt", twin));
  EXPECT_EQ(session.CloseDocument(fresh), E_FAIL);
}
