// The model file reader: what it makes of good files, the one line it gives
// for each kind of bad one, and what loading puts into a host.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "model_file.h"

namespace {

using tkhost::ModelFile;
using tkhost::ModelFileError;
using tkhost::read_model_file;

// A drawing listed before the solids its views show, an assembly, defaults
// left out, ids not ascending, and the extremes of 32 bits.
const char* const good_text = R"({
  "current": "BRACKET_DRW",
  "models": [
    { "name": "BRACKET_DRW", "type": "drawing",
      "views": [ { "name": "FRONT", "solid": "BRACKET" }, { "name": "NOTES" }, { "name": "SIDE", "solid": "ASM" } ] },
    { "name": "BRACKET", "type": "part",
      "features": [
        { "id": 40, "type": 955, "status": "active",
          "items": [ { "type": 6, "id": 101 }, { "type": 2, "id": 102 } ] },
        { "id": 7, "type": 1238, "status": "suppressed", "items": [] },
        { "id": -2147483648, "type": 2147483647, "status": "failed", "items": [ { "type": 6, "id": 40 } ] },
        { "id": 1e2, "type": 917, "status": "inactive" } ] },
    { "name": "ASM", "type": "assembly" }
  ]
})";

// The fallback text equals no expected message, so a bad file that gets accepted shows up as a
// readable mismatch. An exception of another type is not caught here and fails the test by itself.
std::string refusal(const std::string& text) {
    try {
        read_model_file(text, "m.json");
    } catch (const ModelFileError& e) {
        return e.what();
    }
    return "(accepted)";
}

TEST(ModelFileRead, GoodFileIsDescribedInTheFilesOrder) {
    const ModelFile f = read_model_file(std::string_view(good_text), "m.json");
    // This has to be an ASSERT, because the lines below index the first three models and would
    // read past the end of a shorter list.
    ASSERT_EQ(f.models.size(), 3u);
    EXPECT_EQ(f.current, "BRACKET_DRW");

    const tkhost::ModelSpec& drw = f.models[0];
    EXPECT_EQ(drw.name, "BRACKET_DRW");
    EXPECT_EQ(drw.type, PRO_MDL_DRAWING);
    EXPECT_TRUE(drw.features.empty());
    ASSERT_EQ(drw.views.size(), 3u);
    EXPECT_EQ(drw.views[0].name, "FRONT");
    // The reader keeps the solid as a name. BRACKET comes later in the file than the drawing that
    // shows it, so a name can't be judged until the whole model list has been read.
    EXPECT_EQ(drw.views[0].solid, "BRACKET");
    EXPECT_EQ(drw.views[1].name, "NOTES");
    // A view without a solid is told apart from one with a name: the field is empty as an
    // optional, not an empty string.
    EXPECT_EQ(drw.views[1].solid, std::nullopt);
    EXPECT_EQ(drw.views[2].solid, "ASM");

    const tkhost::ModelSpec& part = f.models[1];
    EXPECT_EQ(part.type, PRO_MDL_PART);
    EXPECT_TRUE(part.views.empty());
    ASSERT_EQ(part.features.size(), 4u);
    struct Want {
        int id, type;
        ProFeatStatus status;
        size_t items;
    };
    // The lowest int is written as a subtraction because 2147483648 by itself does not fit in an
    // int. The last row shows that 1e2 is taken as the integer 100, and that a feature without an
    // item list has 0 items.
    const std::vector<Want> want = {{40, 955, PRO_FEAT_ACTIVE, 2},
                                    {7, 1238, PRO_FEAT_SUPPRESSED, 0},
                                    {-2147483647 - 1, 2147483647, PRO_FEAT_FAILED, 1},
                                    {100, 917, PRO_FEAT_INACTIVE, 0}};
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(part.features[i].id, want[i].id);
        EXPECT_EQ(part.features[i].type, want[i].type);
        EXPECT_EQ(part.features[i].status, want[i].status);
        EXPECT_EQ(part.features[i].items.size(), want[i].items);
    }
    // Item 40 of the third feature shares its number with the first feature. That is accepted, so
    // feature ids and item ids are checked for duplicates apart from each other.
    EXPECT_EQ(part.features[0].items[0].type, 6);
    EXPECT_EQ(part.features[0].items[0].id, 101);
    EXPECT_EQ(part.features[0].items[1].type, 2);
    EXPECT_EQ(part.features[0].items[1].id, 102);

    EXPECT_EQ(f.models[2].type, PRO_MDL_ASSEMBLY);
    EXPECT_TRUE(f.models[2].features.empty());
}

// Only the name and type of a model and the id and type of a feature are needed. A missing status
// means active, missing items mean none, a missing current stays unset, and an empty model list is
// a valid file.
TEST(ModelFileRead, DefaultsAndAbsentCurrent) {
    const ModelFile f = read_model_file(
        std::string_view(R"({"models": [{"name": "P", "type": "part", "features": [{"id": 1, "type": 955}]}]})"), "m.json");
    EXPECT_EQ(f.current, std::nullopt);
    ASSERT_EQ(f.models.at(0).features.size(), 1u);
    EXPECT_EQ(f.models[0].features[0].status, PRO_FEAT_ACTIVE);
    EXPECT_TRUE(f.models[0].features[0].items.empty());
    EXPECT_TRUE(read_model_file(std::string_view(R"({"models": []})"), "m.json").models.empty());
}

struct BadCase {
    // This becomes part of the test's name, so it must be unique in the list and made of letters
    // and digits, without spaces or punctuation.
    const char* name;
    std::string text;
    // The whole message is compared, not a part of it, so any change of wording in the reader has
    // to be repeated here. For syntax errors that includes the text that follows "not valid JSON".
    std::string message;
};

// GoogleTest finds this function by the namespace of its argument, so it must stay beside BadCase.
// It prints the name alone, which keeps whole JSON texts out of the test listing.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// A model list with one part whose one feature has the given members.
std::string with_feature(const std::string& members) {
    // The closing part ends, in order, the feature, the feature list, the model, the model list
    // and the document. The fixed model name P is the one that messages about duplicate ids quote
    // as the solid.
    return R"({"models": [{"name": "P", "type": "part", "features": [{)" + members + "}]}]}";
}
// Nothing is filled in here, not even a name or a type, so that cases can leave either of them
// out.
std::string with_model(const std::string& members) { return R"({"models": [{)" + members + "}]}"; }

class ModelFileRefused : public testing::TestWithParam<BadCase> {};

// Each case pins one refusal down to the letter. The reader stops at the first problem it reports,
// so a case text should hold a single mistake, or the message would depend on the order of the
// checks.
TEST_P(ModelFileRefused, WithOneLineNamingFileWhatAndWhere) {
    const BadCase& c = GetParam();
    const std::string got = refusal(c.text);
    EXPECT_EQ(got, c.message);
    // A value from the file may itself hold a line break. The model type "sheet\n" in the table
    // does, and the message must show it escaped to stay on one line.
    EXPECT_EQ(got.find('\n'), std::string::npos);
}

const std::string id_prefix = "m.json: ";
// Places are given as JSON Pointers with indices from 0. Cases add to this for deeper places, as
// in "/items/0/id". Within a key a slash is written ~1 and a tilde ~0, so the field "a/b~" is
// found at /a~1b~0.
const std::string feature0 = " at /models/0/features/0";

// Syntax errors carry line and column, where the column is that of the last character read: 3:24
// is the closing quote of the unexpected "type", and 1:13 is one past the 12 characters of the
// truncated text. All other refusals carry a path. Numbers are quoted as parsed, so 2 to the power
// of 64 appears as a rounded double and -1e400, which no double can hold, is not quoted at all.
// Item ids must be unique within a solid whatever their type: 101 as type 6 and again as type 2 is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelFileRefused,
    testing::Values(
        // Not JSON: the line and the column.
        BadCase{"Empty", "",
                "m.json:1:1: not valid JSON: syntax error while parsing value - unexpected end of input; expected '[', "
                "'{', or a literal"},
        BadCase{"MissingComma", "{\n  \"models\": [\n    { \"name\": \"A\" \"type\": \"part\" }\n  ]\n}",
                "m.json:3:24: not valid JSON: syntax error while parsing object - unexpected string literal; "
                "expected '}'"},
        BadCase{"Truncated", "{\"models\": [", "m.json:1:13: not valid JSON: syntax error while parsing value - "
                                              "unexpected end of input; expected '[', '{', or a literal"},
        BadCase{"DuplicateKey", with_model(R"("name": "A", "type": "part", "name": "B")"),
                "m.json: duplicate key \"name\" at /models/0/name"},
        BadCase{"DuplicateTopKey", R"({"models": [], "models": []})", "m.json: duplicate key \"models\" at /models"},
        // The document and the model list.
        BadCase{"NotAnObject", "[]", "m.json: expected an object but found an array at /"},
        BadCase{"NoModels", "{}", "m.json: missing field \"models\" at /"},
        BadCase{"ModelsNotArray", R"({"models": {}})", "m.json: expected an array but found an object at /models"},
        BadCase{"UnknownTopField", R"({"models": [], "a/b~": 1})", "m.json: unknown field \"a/b~\" at /a~1b~0"},
        BadCase{"ModelNotObject", R"({"models": [1]})", "m.json: expected an object but found a number at /models/0"},
        // Models.
        BadCase{"ModelWithoutName", with_model(R"("type": "part")"), "m.json: missing field \"name\" at /models/0"},
        BadCase{"ModelNameNotString", with_model(R"("name": 5, "type": "part")"),
                "m.json: expected a string but found a number at /models/0/name"},
        BadCase{"EmptyModelName", with_model(R"("name": "", "type": "part")"), "m.json: empty model name at /models/0/name"},
        BadCase{"ModelWithoutType", with_model(R"("name": "A")"), "m.json: missing field \"type\" at /models/0"},
        BadCase{"UnknownModelType", with_model(R"("name": "A", "type": "sheet\n")"),
                "m.json: unknown model type \"sheet\\n\" (expected part, assembly or drawing) at /models/0/type"},
        BadCase{"MisspeltField", with_model(R"("name": "A", "type": "part", "feautres": [])"),
                "m.json: unknown field \"feautres\" at /models/0/feautres"},
        BadCase{"DrawingWithFeatures", with_model(R"("name": "D", "type": "drawing", "features": [])"),
                "m.json: a drawing has no features at /models/0/features"},
        BadCase{"PartWithViews", with_model(R"("name": "A", "type": "part", "views": [])"),
                "m.json: a part has no views at /models/0/views"},
        BadCase{"AssemblyWithViews", with_model(R"("name": "A", "type": "assembly", "views": [])"),
                "m.json: an assembly has no views at /models/0/views"},
        BadCase{"FeaturesNotArray", with_model(R"("name": "A", "type": "part", "features": {})"),
                "m.json: expected an array but found an object at /models/0/features"},
        BadCase{"DuplicateModelName",
                R"({"models": [{"name": "P", "type": "part"}, {"name": "P", "type": "drawing"}]})",
                "m.json: duplicate model name \"P\" (also at /models/0) at /models/1/name"},
        // Features and their numbers.
        BadCase{"FeatureNotObject", R"({"models": [{"name": "P", "type": "part", "features": [[]]}]})",
                "m.json: expected an object but found an array at /models/0/features/0"},
        BadCase{"FeatureWithoutId", with_feature(R"("type": 955)"), "m.json: missing field \"id\"" + feature0},
        BadCase{"FeatureWithoutType", with_feature(R"("id": 1)"), "m.json: missing field \"type\"" + feature0},
        BadCase{"IdAbove32Bits", with_feature(R"("id": 2147483648, "type": 955)"),
                "m.json: number 2147483648 outside 32 bits" + feature0 + "/id"},
        BadCase{"IdBelow32Bits", with_feature(R"("id": -2147483649, "type": 955)"),
                "m.json: number -2147483649 outside 32 bits" + feature0 + "/id"},
        BadCase{"IdBeyond64Bits", with_feature(R"("id": 18446744073709551616, "type": 955)"),
                "m.json: number 1.8446744073709552e+19 outside 32 bits" + feature0 + "/id"},
        BadCase{"TypeBeyondDouble", with_feature(R"("id": 1, "type": -1e400)"),
                "m.json: number outside 32 bits" + feature0 + "/type"},
        BadCase{"IdWithFraction", with_feature(R"("id": 2.5, "type": 955)"),
                "m.json: expected an integer but found 2.5" + feature0 + "/id"},
        BadCase{"IdAsString", with_feature(R"("id": "40", "type": 955)"),
                "m.json: expected an integer but found a string" + feature0 + "/id"},
        BadCase{"TypeAsBoolean", with_feature(R"("id": 40, "type": true)"),
                "m.json: expected an integer but found a boolean" + feature0 + "/type"},
        BadCase{"TypeNull", with_feature(R"("id": 40, "type": null)"),
                "m.json: expected an integer but found null" + feature0 + "/type"},
        BadCase{"UnknownStatus", with_feature(R"("id": 1, "type": 955, "status": "hidden")"),
                "m.json: unknown feature status \"hidden\" (expected active, suppressed, inactive or failed)" +
                    feature0 + "/status"},
        BadCase{"StatusAsNumber", with_feature(R"("id": 1, "type": 955, "status": 1)"),
                "m.json: expected a string but found a number" + feature0 + "/status"},
        BadCase{"ItemsNotArray", with_feature(R"("id": 1, "type": 955, "items": 6)"),
                "m.json: expected an array but found a number" + feature0 + "/items"},
        BadCase{"ItemNotObject", with_feature(R"("id": 1, "type": 955, "items": [6])"),
                "m.json: expected an object but found a number" + feature0 + "/items/0"},
        BadCase{"ItemWithoutId", with_feature(R"("id": 1, "type": 955, "items": [{"type": 6}])"),
                "m.json: missing field \"id\"" + feature0 + "/items/0"},
        BadCase{"ItemUnknownField", with_feature(R"("id": 1, "type": 955, "items": [{"type": 6, "id": 2, "x": 0}])"),
                "m.json: unknown field \"x\"" + feature0 + "/items/0/x"},
        BadCase{"ItemTypeAbove32Bits", with_feature(R"("id": 1, "type": 955, "items": [{"type": 4294967302, "id": 2}])"),
                "m.json: number 4294967302 outside 32 bits" + feature0 + "/items/0/type"},
        BadCase{"DuplicateFeatureId",
                R"({"models": [{"name": "P", "type": "part", "features": [{"id": 40, "type": 955}, {"id": 40, "type": 1238}]}]})",
                "m.json: duplicate feature id 40 in solid \"P\" (also at /models/0/features/0) at "
                "/models/0/features/1/id"},
        BadCase{"ItemIdInTwoFeatures",
                R"({"models": [{"name": "P", "type": "part", "features": [
                     {"id": 1, "type": 955, "items": [{"type": 6, "id": 101}]},
                     {"id": 2, "type": 955, "items": [{"type": 2, "id": 101}]}]}]})",
                "m.json: geometry item id 101 used twice in solid \"P\" (also at /models/0/features/0/items/0) at "
                "/models/0/features/1/items/0/id"},
        BadCase{"ItemIdTwiceInOneFeature", with_feature(R"("id": 1, "type": 955, "items": [{"type": 6, "id": 5}, {"type": 6, "id": 5}])"),
                "m.json: geometry item id 5 used twice in solid \"P\" (also at /models/0/features/0/items/0)" +
                    feature0 + "/items/1/id"},
        // Views and the current model.
        BadCase{"ViewWithoutName", R"({"models": [{"name": "D", "type": "drawing", "views": [{}]}]})",
                "m.json: missing field \"name\" at /models/0/views/0"},
        BadCase{"ViewSolidNotString", R"({"models": [{"name": "D", "type": "drawing", "views": [{"name": "F", "solid": 3}]}]})",
                "m.json: expected a string but found a number at /models/0/views/0/solid"},
        BadCase{"ViewOfUnknownModel",
                R"({"models": [{"name": "D", "type": "drawing", "views": [{"name": "F"}, {"name": "G", "solid": "X"}]}]})",
                "m.json: view solid \"X\" names no model of the file at /models/0/views/1/solid"},
        BadCase{"ViewOfDrawing", R"({"models": [{"name": "D", "type": "drawing", "views": [{"name": "F", "solid": "D"}]}]})",
                "m.json: view solid \"D\" is a drawing, not a solid at /models/0/views/0/solid"},
        BadCase{"CurrentNamesNoModel", R"({"current": "X", "models": [{"name": "P", "type": "part"}]})",
                "m.json: current model \"X\" names no model of the file at /current"},
        BadCase{"CurrentNull", R"({"current": null, "models": []})",
                "m.json: expected a string but found null at /current"}),
    [](const testing::TestParamInfo<BadCase>& param_info) { return std::string(param_info.param.name); });

// The byte 0xFF occurs nowhere in well-formed UTF-8. Only the start of the message is checked,
// which leaves the column and the parser's wording open.
TEST(ModelFileRead, IllFormedUtf8IsASyntaxError) {
    EXPECT_THAT(refusal("{\"models\": [], \"current\": \"\xff\"}"), testing::StartsWith("m.json:1:"));
}

// With 200000 levels, a reader that used a stack frame for each one would be likely to run out of
// stack, whether while parsing or while freeing the result. The three texts put the nesting at the
// root, inside an unknown field, and in a document that is never closed.
TEST(ModelFileRead, DeepNestingIsRefusedWithoutCrashing) {
    const size_t depth = 200000;
    // The brackets balance, so this is valid JSON and must get as far as the check of the root's
    // kind.
    EXPECT_EQ(refusal(std::string(depth, '[') + std::string(depth, ']')), "m.json: expected an object but found an array at /");
    EXPECT_EQ(refusal("{\"models\": [], \"x\": " + std::string(depth, '[') + std::string(depth, ']') + "}"),
              "m.json: unknown field \"x\" at /x");
    EXPECT_THAT(refusal(std::string(depth, '[')), testing::StartsWith("m.json:1:"));
}

// Every cut of a good file is either accepted or refused with a ModelFileError.
TEST(ModelFileRead, EveryPrefixOfAGoodFileIsHandled) {
    const std::string text = good_text;
    // The loop stops one byte short of the full text, so even the longest prefix lacks the final
    // brace.
    for (size_t n = 0; n < text.size(); ++n) {
        try {
            // The view is cut without a copy and has no terminator at its end. A reader that
            // ignored the length would run on into the rest of the good text.
            read_model_file(std::string_view(text).substr(0, n), "m.json");
        } catch (const ModelFileError& e) {
            // The handler for the reader's own error comes first and lets the loop go on once the
            // file name is confirmed. Whatever else is thrown falls to the general handler, which
            // fails the test and names the length of the prefix.
            ASSERT_EQ(std::string(e.what()).rfind("m.json", 0), 0u) << e.what();
        } catch (const std::exception& e) {
            FAIL() << "prefix of " << n << " bytes: " << e.what();
        }
    }
}

// Each test gets an empty directory of its own, named after the test. Two runs of the same test at
// the same time would share it and delete each other's files.
class ModelFileOnDisk : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tkhost_model_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // This clears what an interrupted run may have left behind. Removing a directory that
        // doesn't exist is not an error.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    // GoogleTest calls this after a failed assertion in the test body as well, so the directory
    // goes in either case.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Does the same as refusal, but through the overload that opens the file itself and puts the
    // path, not a given label, in front of the message.
    std::string refusal_of(const std::filesystem::path& path) {
        try {
            read_model_file(path);
        } catch (const ModelFileError& e) {
            return e.what();
        }
        return "(accepted)";
    }

    std::filesystem::path dir_;
};

TEST_F(ModelFileOnDisk, ReadsAFileAndNamesThePathAsGiven) {
    const std::filesystem::path good = dir_ / "good.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read. Binary mode keeps the line ends as they are in the text.
    std::ofstream(good, std::ios::binary) << good_text;
    EXPECT_EQ(read_model_file(good).models.size(), 3u);

    const std::filesystem::path bad = dir_ / "bad.json";
    std::ofstream(bad, std::ios::binary) << "{\"models\": 1}";
    EXPECT_EQ(refusal_of(bad), bad.string() + ": expected an array but found a number at /models");
    // A path that can't be read is reported as the same ModelFileError as bad content, with a
    // reason but without a line or a place in the document.
    EXPECT_EQ(refusal_of(dir_ / "absent.json"), (dir_ / "absent.json").string() + ": cannot read the file: no such file");
    EXPECT_EQ(refusal_of(dir_), dir_.string() + ": cannot read the file: it is a directory");
}

// Loading takes the description that the reader made and turns its names into pointers between the
// host's models.
TEST(ModelFileLoad, PutsModelsFeaturesViewsAndCurrentIntoTheHost) {
    tkhost::Host host;
    tkhost::load_model_file(host, read_model_file(std::string_view(good_text), "m.json"));

    std::vector<std::string> names;
    for (ProMdl m : host.models()) names.push_back(m->name);
    // The order is that of the file, with the drawing ahead of the solids it shows.
    EXPECT_THAT(names, testing::ElementsAre("BRACKET_DRW", "BRACKET", "ASM"));

    ProMdl drw = host.find_model("BRACKET_DRW");
    ProMdl part = host.find_model("BRACKET");
    ProMdl asm_ = host.find_model("ASM");
    // These must be ASSERTs, as the pointers are followed below.
    ASSERT_NE(drw, nullptr);
    ASSERT_NE(part, nullptr);
    ASSERT_NE(asm_, nullptr);
    EXPECT_EQ(host.current(), drw);
    EXPECT_EQ(drw->type, PRO_MDL_DRAWING);
    EXPECT_EQ(part->type, PRO_MDL_PART);
    EXPECT_EQ(asm_->type, PRO_MDL_ASSEMBLY);

    ASSERT_EQ(drw->views.size(), 3u);
    EXPECT_EQ(drw->views[0]->name, "FRONT");
    // The view points to the very model object that a lookup by name returns. As the part follows
    // the drawing in the file, views can be linked only once the part has been created.
    EXPECT_EQ(drw->views[0]->solid, part);
    // A view without a solid ends up with a null pointer, which code that walks the views has to
    // expect.
    EXPECT_EQ(drw->views[1]->solid, nullptr);
    EXPECT_EQ(drw->views[2]->solid, asm_);

    std::vector<int> ids;
    for (const tkhost::Feature& f : part->features) ids.push_back(f.id);
    // The ids keep the file's order and are not sorted. The value written as 1e2 arrives as 100.
    EXPECT_THAT(ids, testing::ElementsAre(40, 7, -2147483647 - 1, 100));
    EXPECT_EQ(part->features[1].status, PRO_FEAT_SUPPRESSED);
    ASSERT_EQ(part->features[0].items.size(), 2u);
    EXPECT_EQ(part->features[0].items[1].id, 102);
}

// A single model is not made current by itself. The host has a current model after loading only if
// the file names one.
TEST(ModelFileLoad, NoCurrentLeavesNoCurrentModel) {
    tkhost::Host host;
    tkhost::load_model_file(host, read_model_file(std::string_view(R"({"models": [{"name": "P", "type": "part"}]})"), "m.json"));
    EXPECT_NE(host.find_model("P"), nullptr);
    EXPECT_EQ(host.current(), nullptr);
}

}  // namespace
