// Every by-name link of the game, declared once beside its component, resolves against the registry.
//
// Links to components that later work will build are listed in `kExpectedMissing`, the one place for
// them; when such a component lands, the test asks for its line to go.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "AllLinks.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/Type.h"
#include "game/base/Link.h"

namespace fs = std::filesystem;

namespace {

// ---- components named by links and not in the build yet ------------------------------------------
const std::set<std::string> kExpectedMissing = {
    "Tranformation",      // the form switcher (game/vehicles)
    "PlayerControllers",  // the alternate shooter controls
    "soundimage",         // the mute toggle (game/audio)
};

// These words end up in failure messages and in the key of EachLinkIsDeclaredOnce, so each kind
// needs its own: if two kinds shared a word, two different links to one member would look like a
// repeat. AMisspeltTargetIsReported also matches on "bool field".
const char* KindName(glink::Kind k) {
  switch (k) {
    case glink::Kind::Type:
      return "type";
    case glink::Kind::Op:
      return "operation";
    case glink::Kind::BoolField:
      return "bool field";
    case glink::Kind::IntField:
      return "int field";
    case glink::Kind::ObjectField:
      return "handle field";
    case glink::Kind::StaticBool:
      return "class-wide bool";
    case glink::Kind::StaticInt:
      return "class-wide int";
  }
  return "?";
}

// Empty when the link resolves; otherwise what is wrong with it.
std::string Resolve(const glink::Declared& d) {
  const vz::TypeInfo* t = vz::TypeRegistry::Find(d.type);
  // Being found is not enough, the entry must also be registered. The member checks below rely on
  // t being non-null after this line.
  if (!t || !t->registered) return std::string("no registered type ") + d.type;
  std::string what = std::string(d.type) + "." + d.member;
  switch (d.kind) {
    case glink::Kind::Type:
      return "";
    case glink::Kind::Op: {
      const vz::OpInfo* op = t->FindOp(d.member);
      if (!op) return what + ": no such operation";
      // The operation exists but its argument kind differs. For StatusC.Revive declared with Int,
      // the text names both kinds, the real one first.
      if (op->arg != d.arg) return what + ": takes " + vz::ArgKindName(op->arg) + ", declared with " + vz::ArgKindName(d.arg);
      return "";
    }
    case glink::Kind::BoolField:
    case glink::Kind::IntField:
    case glink::Kind::ObjectField: {
      const vz::FieldInfo* f = t->FindField(d.member);
      if (!f) return what + ": no such field";
      // Bool and int fields are compared by codec address, which works because CodecFor hands out
      // one codec object per type. A handle field passes with any codec that calls itself a
      // handle, so the class it points to is not checked.
      bool fits = d.kind == glink::Kind::BoolField  ? f->codec == &vz::CodecFor<bool>()
                  : d.kind == glink::Kind::IntField ? f->codec == &vz::CodecFor<int>()
                                                   : f->codec->IsHandle();
      return fits ? "" : what + ": is not a " + KindName(d.kind);
    }
    case glink::Kind::StaticBool:
    case glink::Kind::StaticInt: {
      // Class-wide fields have their own lookup, and no handle kind exists for them, so two codecs
      // cover both cases.
      const vz::FieldInfo* f = t->FindStatic(d.member);
      if (!f) return what + ": no such class-wide field";
      bool fits = d.kind == glink::Kind::StaticBool ? f->codec == &vz::CodecFor<bool>() : f->codec == &vz::CodecFor<int>();
      return fits ? "" : what + ": is not a " + KindName(d.kind);
    }
  }
  // Reached only by a value outside the listed kinds. It is not empty, so such a link counts as
  // broken.
  return "unknown kind";
}

TEST(Links, EveryDeclaredLinkResolves) {
  // An empty or short list would let the loop pass without proving anything, so the test stops
  // here unless at least 41 links are declared.
  ASSERT_GT(glink::All().size(), 40u) << "the link headers were not all included";
  std::string broken;
  for (const glink::Declared& d : glink::All()) {
    // The skip goes by type, so it covers every link to a listed component, whatever its member or
    // kind.
    if (kExpectedMissing.count(d.type)) continue;
    // Problems are gathered into one string, so a single run names all broken links instead of the
    // first.
    if (std::string why = Resolve(d); !why.empty()) broken += "  " + std::string(KindName(d.kind)) + " link: " + why + "\n";
  }
  EXPECT_TRUE(broken.empty()) << "declared links that do not resolve:\n" << broken;
}

TEST(Links, ExpectedMissingComponentsAreStillMissing) {
  std::set<std::string> named;
  for (const glink::Declared& d : glink::All()) named.insert(d.type);
  // Keeps the list honest from both sides: an entry must still be named by some link, and must not
  // be registered yet.
  for (const std::string& type : kExpectedMissing) {
    EXPECT_TRUE(named.count(type)) << type << " is listed as expected-missing but no link names it: remove its line";
    const vz::TypeInfo* t = vz::TypeRegistry::Find(type);
    EXPECT_FALSE(t && t->registered) << type << " is in the build now: remove it from kExpectedMissing so its links are checked";
  }
}

TEST(Links, EachLinkIsDeclaredOnce) {
  std::set<std::string> seen;
  for (const glink::Declared& d : glink::All()) {
    // An example key is "StatusC.Revive/operation". The argument kind is left out, so one
    // operation declared with two different arguments is still a repeat.
    std::string key = std::string(d.type) + "." + d.member + "/" + KindName(d.kind);
    EXPECT_TRUE(seen.insert(key).second) << key << " is declared twice";
  }
}

// Tests Resolve itself, since a Resolve that returned an empty string for everything would let
// EveryDeclaredLinkResolves pass.
TEST(Links, AMisspeltTargetIsReported) {
  struct Case {
    glink::Declared d;
    // A fragment the message must contain; empty means the link must resolve.
    const char* says;
  };
  const Case cases[] = {
      {{"StatusC", "Revives", glink::Kind::Op, vz::ArgKind::None}, "no such operation"},
      {{"StatusCC", "", glink::Kind::Type, vz::ArgKind::None}, "no registered type"},
      {{"StatusC", "Revive", glink::Kind::Op, vz::ArgKind::Int}, "declared with"},
      {{"PlayerInputControllerC", "tutorialprogress", glink::Kind::BoolField, vz::ArgKind::None}, "is not a bool field"},
      {{"PlayerInputControllerC", "eats", glink::Kind::BoolField, vz::ArgKind::None}, ""},
  };
  for (const Case& c : cases) {
    std::string got = Resolve(c.d);
    if (*c.says) EXPECT_NE(got.find(c.says), std::string::npos) << c.d.type << "." << c.d.member << ": " << got;
    else EXPECT_EQ(got, "");
  }
}

// Every by-name lookup of game/ goes through a declared link; the engine's lookups are used by the
// link kinds alone.
TEST(Links, GameCodeMakesNoUndeclaredByNameLookups) {
  std::string found;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(VZ_SOURCE_DIR) / "game")) {
    std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    // generic_string writes forward slashes on every platform, which the comparison with the
    // exempt path below needs.
    std::string rel = fs::relative(e.path(), VZ_SOURCE_DIR).generic_string();
    if (rel == "game/base/Link.cpp") continue;
    std::ifstream in(e.path());
    std::string line;
    // Lines count from 1, as editors do. The match is on plain text, so a mention inside a comment
    // is reported too.
    for (int n = 1; std::getline(in, line); ++n)
      if (line.find("vz::links::") != std::string::npos || line.find("#include \"engine/reflect/Links.h\"") != std::string::npos)
        found += "  " + rel + ":" + std::to_string(n) + ": " + line + "\n";
  }
  EXPECT_TRUE(found.empty()) << "by-name lookups outside a declared link (declare one in that folder's *Links.h):\n" << found;
}

}  // namespace
