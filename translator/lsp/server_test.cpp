// The server's methods, spoken to through a session on in-memory streams, as
// a client would: framed bytes in, framed bytes out.
#include <gtest/gtest.h>

#include "translator/lsp/framing.h"
#include "translator/lsp/session.h"

namespace pelorin::lsp {
namespace {

// The helper at() asks about this document, so a test that opens another URI has to build its
// requests itself.
const std::string kUri = "file:///work/demo.src";

// A program with a bit of everything: a point, a variable, a subroutine with
// parameters and a label, a jump, calls that resolve and one that does not.
const std::string kProgram =
    "DEMO:\r\n"                             // 0
    "CONST home PT(1,2,3,4); k 5; END\r\n"  // 1
    "VAR n; END\r\n"                        // 2
    "SUBR pick PARAMETER a, b;\r\n"         // 3
    "  there: GRASP;\r\n"                   // 4
    "ENDSUBR\r\n"                           // 5
    "n := 3;\r\n"                           // 6
    "MOVETO home;\r\n"                      // 7
    "pick n, k;\r\n"                        // 8
    "GOTO there;\r\n"                       // 9
    "place n;\r\n"                          // 10
    "#";

// The test framework builds a new fixture for each test, so a test begins with a session that has
// not been initialized and with ids that count from 1.
class ServerTest : public ::testing::Test {
  protected:
    ServerTest() : session(options()) {}
    static ServerOptions options() {
        ServerOptions o;
        // The timing test is built on this value: 50 ms after a change nothing may happen, at 100
        // ms the translation is due.
        o.debounceMs = 100;
        return o;
    }

    // Sends one message and reads back everything the server answers.
    std::vector<json> send(const json& message, Clock::time_point at = Clock::now()) {
        // The time is handed in, so a test can step through the quiet time without sleeping.
        return parse(session.receive(frameMessage(message.dump()), at));
    }
    // The bytes go in as they are, which lets a test send a broken header or body.
    std::vector<json> sendRaw(const std::string& bytes) { return parse(session.receive(bytes)); }
    static std::vector<json> parse(const std::string& bytes) {
        // The reader is new for each call, so the bytes must hold whole messages. The loop ends at
        // the first result that is not a message.
        MessageReader reader;
        reader.feed(bytes);
        std::vector<json> messages;
        for (auto next = reader.next(); next.kind == MessageReader::Next::Kind::message;
             next = reader.next()) {
            messages.push_back(json::parse(next.body));
        }
        return messages;
    }
    // The last message is taken because diagnostics of a waiting change may precede the answer.
    // Afterwards lastId is the id just sent, and tests compare the answer's id with it.
    json request(const std::string& method, const json& params) {
        const auto out =
            send({{"jsonrpc", "2.0"}, {"id", ++lastId}, {"method", method}, {"params", params}});
        EXPECT_FALSE(out.empty());
        // EXPECT_FALSE lets the test go on, so the empty case has to be caught here: back() on an
        // empty vector is undefined.
        return out.empty() ? json() : out.back();
    }
    void notify(const std::string& method, const json& params,
                Clock::time_point at = Clock::now()) {
        send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}, at);
    }
    // Requests are refused until initialize has been sent. The server has no branch for
    // "initialized" and ignores it, but a real client sends it.
    void start() {
        request("initialize", {{"capabilities", json::object()}});
        notify("initialized", json::object());
    }
    // Opens the document; answers the diagnostics the first translation publishes.
    json open(const std::string& text, const std::string& uri = kUri) {
        const json message = {
            {"jsonrpc", "2.0"},
            {"method", "textDocument/didOpen"},
            {"params",
             {{"textDocument",
               {{"uri", uri}, {"languageId", "pelorin"}, {"version", 1}, {"text", text}}}}}};
        return published(session.receive(frameMessage(message.dump())));
    }
    static json published(const std::string& bytes) {
        const auto out = parse(bytes);
        for (const json& message : out) {
            // An answer to a request has no "method"; value() then gives the empty default and the
            // message is passed over.
            if (message.value("method", "") == "textDocument/publishDiagnostics") {
                return message["params"]["diagnostics"];
            }
        }
        // Null means that nothing was published, which differs from an empty list, published for a
        // text without findings.
        return nullptr;
    }
    // Lines and characters count from 0, as in the protocol.
    json at(const std::string& method, int line, int character) {
        return request(method,
                       {{"textDocument", {{"uri", kUri}}},
                        {"position", {{"line", line}, {"character", character}}}})["result"];
    }

    Session session;
    int lastId = 0;
};

// The end is exclusive: range(10, 0, 5) covers the five letters of "place".
json range(int line, int from, int to) {
    return {{"start", {{"line", line}, {"character", from}}},
            {"end", {{"line", line}, {"character", to}}}};
}

TEST_F(ServerTest, LifeCycleAnnouncesWhatIsBuiltAndEndsCleanly) {
    // The life-cycle check comes before the parameters are read, so the empty object gives -32002
    // and not an error about parameters.
    EXPECT_EQ(request("textDocument/hover", json::object())["error"]["code"], -32002);
    const json result = request("initialize", {{"capabilities", json::object()}})["result"];
    // The whole object is compared, so a new capability has to be added here too.
    EXPECT_EQ(result["capabilities"],
              json::parse(R"({"positionEncoding":"utf-16","textDocumentSync":{"openClose":true,
                  "change":1},"hoverProvider":true,"documentSymbolProvider":true,
                  "definitionProvider":true})"));
    EXPECT_EQ(result["serverInfo"]["name"], "pelorin-lsp");
    EXPECT_EQ(request("shutdown", nullptr)["result"], nullptr);
    EXPECT_EQ(request("textDocument/hover", json::object())["error"]["code"], -32600);
    // Shutdown alone does not end the session; that takes the exit notification, and the code is
    // then 0 because shutdown came first.
    EXPECT_FALSE(session.ended());
    notify("exit", nullptr);
    EXPECT_TRUE(session.ended());
    EXPECT_EQ(session.exitCode(), 0);
}

TEST_F(ServerTest, ExitWithoutShutdownEndsWithOne) {
    start();
    notify("exit", nullptr);
    EXPECT_TRUE(session.ended());
    EXPECT_EQ(session.exitCode(), 1);
}

TEST_F(ServerTest, DiagnosticsAfterTheQuietTimeUntilTheProgramTranslates) {
    start();
    const json first = open(kProgram);
    // An assertion that stops the test is needed here, since the lines below index the first
    // element.
    ASSERT_EQ(first.size(), 1u) << first;
    EXPECT_EQ(first[0]["severity"], 2);
    EXPECT_EQ(first[0]["range"], range(10, 0, 5));
    EXPECT_EQ(first[0]["message"], "--place --> non esiste; controllare la scrittura del nome");

    // One fixed moment serves all the steps, so the due time is exactly now + 100 ms however
    // slowly the test runs.
    const auto now = Clock::now();
    const auto change = [&](const std::string& text, int version) {
        notify("textDocument/didChange",
               {{"textDocument", {{"uri", kUri}, {"version", version}}},
                {"contentChanges", json::array({{{"text", text}}})}},
               now);
    };
    // Both changes fall into one quiet time and the second replaces the first. They differ in the
    // indent of GRASP: the error at column 2, not 0, shows that the later text was translated.
    change("DEMO:\nx := 1;\nSUBR s\nGRASP;\n#", 2);
    change("DEMO:\nx := 1;\nSUBR s\n  GRASP;\n#", 3);
    EXPECT_EQ(session.tick(now + std::chrono::milliseconds(50)), "");  // still typing
    // The tick falls exactly on the due time, which already counts as reached.
    const json error = published(session.tick(now + std::chrono::milliseconds(100)));
    ASSERT_EQ(error.size(), 1u) << error;
    EXPECT_EQ(error[0]["severity"], 1);
    // The semicolon is missing after "s", but the error is placed on the next word, GRASP, in
    // columns 2 to 7.
    EXPECT_EQ(error[0]["range"], range(3, 2, 7));
    EXPECT_EQ(error[0]["message"], "Regola r_subr --> Dopo il nome della subroutine ci vuole un ;");
    EXPECT_EQ(session.tick(now + std::chrono::seconds(1)), "");  // once per change

    change("DEMO:\nx := 1;\nSUBR s;\n  GRASP;\nENDSUBR\ns;\n#", 4);
    // An empty list has to be published, not nothing at all, or the editor would keep showing the
    // earlier error.
    EXPECT_EQ(published(session.tick(now + std::chrono::seconds(1))), json::array());

    const auto closed = send({{"jsonrpc", "2.0"},
                              {"method", "textDocument/didClose"},
                              {"params", {{"textDocument", {{"uri", kUri}}}}}});
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0]["params"]["diagnostics"], json::array());
}

TEST_F(ServerTest, HoverTellsKindAndTypeAsTheTranslatorInferredThem) {
    start();
    open(kProgram);
    // Most cursors stand inside the name. That for "k" stands at column 9, just behind the name in
    // column 8, and so checks that a place also covers the offset at its end.
    const struct {
        int line, character;
        const char* value;
    } cases[] = {
        {6, 0, "n: variable, real (STATIC COUNTER)"},
        {7, 9, "home: constant point (PT)"},
        {8, 9, "k: numeric constant"},
        {3, 20, "a: subroutine parameter, untyped"},
        {8, 2, "pick: subroutine, 2 parameters"},
        {9, 7, "there: label"},
    };
    for (const auto& c : cases) {
        const json hover = at("textDocument/hover", c.line, c.character);
        EXPECT_EQ(hover["contents"]["value"], c.value) << c.line << ":" << c.character;
    }
    EXPECT_EQ(at("textDocument/hover", 7, 2), nullptr);  // MOVETO is no name of the program
    // The program's name is met by the translation as well, but isName leaves out its kind.
    EXPECT_EQ(at("textDocument/hover", 0, 0), nullptr);  // nor is the program's own name

    // A later error keeps the names before it; those after it come from the
    // last translation that got that far.
    notify("textDocument/didChange",
           {{"textDocument", {{"uri", kUri}, {"version", 2}}},
            {"contentChanges", json::array({{{"text",
                                              "DEMO:\r\nVAR m; END\r\nm := ;\r\n"
                                              "n := 3;\r\npick n, n;\r\n#"}}})}});
    // No tick is needed: the change is still in its quiet time, and the hover itself has the text
    // translated first.
    EXPECT_EQ(at("textDocument/hover", 1, 4)["contents"]["value"],
              "m: variable, real (STATIC COUNTER)");
    EXPECT_EQ(at("textDocument/hover", 4, 0)["contents"]["value"],
              "pick: subroutine, 2 parameters");
}

TEST_F(ServerTest, DefinitionsOfCallsJumpsAndNames) {
    start();
    open(kProgram);
    const json call = at("textDocument/definition", 8, 1);
    EXPECT_EQ(call["uri"], kUri);
    EXPECT_EQ(call["range"], range(3, 5, 9));
    // The jump stands in the main program and the label inside "pick": a label is looked up by
    // name, whoever owns it.
    EXPECT_EQ(at("textDocument/definition", 9, 6)["range"], range(4, 2, 7));
    // "home" starts behind "CONST " at column 6, and its four letters end at column 10.
    EXPECT_EQ(at("textDocument/definition", 7, 8)["range"], range(1, 6, 10));
    EXPECT_EQ(at("textDocument/definition", 6, 0)["range"], range(2, 4, 5));
}

TEST_F(ServerTest, DocumentSymbolsAreTheProgramItsSubroutinesAndLabels) {
    start();
    open(kProgram);
    const json symbols =
        request("textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}})["result"];
    // The one symbol at the top is the program; the subroutines and the main program's labels are
    // its children.
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0]["name"], "DEMO");
    EXPECT_EQ(symbols[0]["selectionRange"], range(0, 0, 4));
    const json& subroutines = symbols[0]["children"];
    ASSERT_EQ(subroutines.size(), 1u);
    EXPECT_EQ(subroutines[0]["name"], "pick");
    EXPECT_EQ(subroutines[0]["kind"], 12);
    // The range runs from SUBR to behind the seven letters of ENDSUBR, while the selection range
    // covers just the name.
    EXPECT_EQ(subroutines[0]["range"]["start"], range(3, 0, 0)["start"]);
    EXPECT_EQ(subroutines[0]["range"]["end"], range(5, 7, 7)["end"]);
    std::vector<std::string> children;
    for (const json& child : subroutines[0]["children"]) children.push_back(child["name"]);
    // Parameters come first and labels after them, in the order documentSymbols appends them.
    EXPECT_EQ(children, (std::vector<std::string>{"a", "b", "there"}));
}

// The document symbols as "path@line:character" (the start of each one's
// selection range), parents before their children.
void flatten(const json& symbols, const std::string& parent, std::vector<std::string>& out) {
    for (const json& symbol : symbols) {
        const std::string path = parent + symbol["name"].get<std::string>();
        const json& start = symbol["selectionRange"]["start"];
        out.push_back(path + "@" + std::to_string(start["line"].get<int>()) + ":" +
                      std::to_string(start["character"].get<int>()));
        // Labels and parameters carry no "children", and reading a missing key of a constant
        // object is undefined, so the key is tested first. A parameter comes out as "P/s/a@2:17".
        if (symbol.contains("children")) flatten(symbol["children"], path + "/", out);
    }
}

// A definition's target as "line:from-to" (on one line), or "none".
std::string targetOf(const json& location) {
    if (location.is_null()) return "none";
    const json& r = location["range"];
    return std::to_string(r["start"]["line"].get<int>()) + ":" +
           std::to_string(r["start"]["character"].get<int>()) + "-" +
           std::to_string(r["end"]["character"].get<int>());
}

TEST_F(ServerTest, SymbolsAndDefinitionsAreWhereTheTranslationMetThem) {
    struct Definition {
        int line, character;
        const char* target;
    };
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> symbols;
        std::vector<Definition> definitions;
    } cases[] = {
        {"a SUBR keyword inside a comment",
         "P:\r\n"
         "! SUBR ghost PARAMETER q;\r\n"
         "SUBR s PARAMETER a;\r\n"
         "  GRASP;\r\n"
         "ENDSUBR\r\n"
         "s ghost;\r\n"
         "#",
         {"P@0:0", "P/s@2:5", "P/s/a@2:17"},
         {{5, 0, "2:5-6"}, {5, 4, "5:2-7"}, {1, 8, "none"}, {1, 2, "none"}, {2, 17, "2:17-18"}}},
        {"text after the end marker",
         "P:\r\n"
         "x := 1;\r\n"
         "#\r\n"
         "SUBR after;\r\n"
         "here: GOTO here; x := 2;\r\n",
         {"P@0:0"},
         {{1, 0, "1:0-1"}, {3, 6, "none"}, {4, 12, "none"}, {4, 17, "none"}}},
        {"a SUBR inside a block is a call to SUBR",
         "P:\r\n"
         "IF x > 1 THEN SUBR s; ENDIF\r\n"
         "#",
         {"P@0:0"},
         {{1, 15, "none"}, {1, 19, "1:19-20"}, {1, 3, "1:3-4"}}},
        {"a label-like name in a FOR body the translator refuses",
         "P:\r\n"
         "there: GRASP;\r\n"
         "FOR i = 1 TO 2 here: GRASP; ENDFOR\r\n"
         "#",
         {"P@0:0", "P/there@1:0"},
         {{2, 4, "2:4-5"}, {2, 15, "none"}}},
        {"a translation that stops at an error halfway",
         "P:\r\n"
         "SUBR one;\r\n"
         "  first: GRASP;\r\n"
         "ENDSUBR\r\n"
         "y := ;\r\n"
         "SUBR two;\r\n"
         "  second: GOTO first;\r\n"
         "ENDSUBR\r\n"
         "one; y := 1;\r\n"
         "#",
         {"P@0:0", "P/one@1:5", "P/one/first@2:2"},
         {{8, 1, "1:5-8"}, {6, 16, "2:2-7"}, {8, 5, "4:0-1"}, {5, 6, "none"}, {4, 0, "4:0-1"}}},
        {"a declaration the translator refuses",
         "P:\r\n"
         "VAR n; n; END\r\n"
         "n := 1;\r\n"
         "#",
         {"P@0:0"},
         {{1, 4, "1:4-5"}, {1, 7, "none"}, {2, 0, "1:4-5"}}},
    };
    start();
    for (const auto& c : cases) {
        // The same URI is opened again without a close. That replaces the text and drops the
        // former tables, so a case does not see names of the one before.
        open(c.text);
        const json symbols =
            request("textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}})["result"];
        std::vector<std::string> shown;
        flatten(symbols, "", shown);
        EXPECT_EQ(shown, c.symbols) << c.what;
        for (const Definition& d : c.definitions) {
            EXPECT_EQ(targetOf(at("textDocument/definition", d.line, d.character)), d.target)
                << c.what << " at " << d.line << ":" << d.character;
        }
    }
}

TEST_F(ServerTest, HoverAnswersOnlyWhereTheTranslationReadAName) {
    start();
    open("P:\r\nVAR n; END\r\n! n\r\nn := 1;\r\n# n\r\n");
    EXPECT_EQ(at("textDocument/hover", 3, 0)["contents"]["value"],
              "n: variable, real (STATIC COUNTER)");
    // The answer's range is that of the name under the cursor, here the declaration itself.
    EXPECT_EQ(at("textDocument/hover", 1, 4)["range"], range(1, 4, 5));
    // This translation completed, so the fallback to the editor's word does not apply, though an
    // "n" stands under the cursor and is in the tables.
    EXPECT_EQ(at("textDocument/hover", 2, 2), nullptr);  // in a comment
    EXPECT_EQ(at("textDocument/hover", 4, 2), nullptr);  // after the end marker
}

TEST_F(ServerTest, MalformedInputGetsItsErrorAnswerAndTheServerGoesOn) {
    start();
    // Anything but exactly one message becomes null, and its error code then equals none of the
    // expected numbers.
    const auto answerOf = [](const std::vector<json>& out) {
        return out.size() == 1 ? out[0] : json();
    };
    EXPECT_EQ(
        answerOf(sendRaw(frameMessage("{\"jsonrpc\": \"2.0\", \"id\": 7, ")))["error"]["code"],
        -32700);
    // The array is valid JSON but no object, so it fails as a request and not as a parse error.
    EXPECT_EQ(answerOf(sendRaw(frameMessage("[1, 2]")))["error"]["code"], -32600);
    // It has an id but neither a method nor a result or error, so it is not taken for an answer
    // either.
    EXPECT_EQ(answerOf(sendRaw(frameMessage("{\"id\": 8}")))["error"]["code"], -32600);
    EXPECT_EQ(answerOf(sendRaw("Content-Length: many\r\n\r\n"))["error"]["code"], -32700);
    EXPECT_EQ(answerOf(sendRaw(frameMessage("\xFF\xFE")))["error"]["code"], -32700);
    const json unknown = request("workspace/whatever", json::object());
    EXPECT_EQ(unknown["error"]["code"], -32601);
    EXPECT_EQ(unknown["id"], lastId);
    // No document is open yet, so the error comes from documentOf, before the missing position is
    // looked for.
    EXPECT_EQ(request("textDocument/hover", {{"textDocument", {{"uri", kUri}}}})["error"]["code"],
              -32602);
    EXPECT_TRUE(
        send({{"jsonrpc", "2.0"}, {"method", "$/cancelRequest"}, {"params", {{"id", 1}}}}).empty());
    // Looking up "uri" in the number 5 throws inside notification, which drops the message.
    notify("textDocument/didOpen", {{"textDocument", 5}});  // dropped: no answer to give
    open("DEMO:\r\nGRASP;\r\n#");
    EXPECT_EQ(request("shutdown", nullptr)["result"], nullptr);
}

TEST_F(ServerTest, NoTranslationHarmsTheServer) {
    ServerOptions tight = options();
    tight.limits.timeLimitMs = 1;
    // The new session has not been initialized, hence the start() after it. The ids go on counting
    // in the fixture.
    session = Session(tight);
    start();

    std::string deep = "DEMO:\r\n";
    // The nesting is meant to exhaust the stack; the long flat program below is meant to exceed
    // the time limit of 1 ms instead.
    for (int i = 0; i < 200000; ++i) deep += "IF x > 1 THEN ";
    deep += "#";
    std::string slow = "DEMO:\r\n";
    for (int i = 0; i < 300000; ++i) slow += "x := x + 1;\r\n";
    slow += "#";

    json stoppedByTime = open(slow);
    ASSERT_EQ(stoppedByTime.size(), 1u) << stoppedByTime;
    EXPECT_EQ(stoppedByTime[0]["message"], "translation stopped: it took longer than 1 ms");

    // The deep program gets the default limits, so that it fails for its depth and not for the 1
    // ms.
    session = Session(options());
    start();
    const json tooDeep = open(deep);
    ASSERT_EQ(tooDeep.size(), 1u) << tooDeep;
    // The finding's exit code 202 is put in front of its message by diagnostics.
    EXPECT_EQ(tooDeep[0]["message"], "Runtime error 202: stack overflow");
    // The same session translates an ordinary program right after the overflow and reports no
    // findings.
    EXPECT_EQ(open("DEMO:\r\nGRASP;\r\n#"), json::array());
}

// Faults found in review: each shows a message that stops the server from
// answering what comes after it.
TEST_F(ServerTest, AFileUriWithABadPercentEscapeDoesNotEndTheServer) {
    start();
    const json message = {{"jsonrpc", "2.0"},
                          {"method", "textDocument/didOpen"},
                          {"params",
                           {{"textDocument",
                             {{"uri", "file:///work/a%zz.src"},
                              {"languageId", "pelorin"},
                              {"version", 1},
                              {"text", "DEMO:\r\nGRASP;\r\n#"}}}}}};
    // The bad escape throws BadParams, which has no base class; notification has to catch it by
    // its own type to keep it from leaving receive.
    EXPECT_NO_THROW(session.receive(frameMessage(message.dump())));
    EXPECT_EQ(request("shutdown", nullptr)["id"], lastId);
}

TEST_F(ServerTest, AFileUriThatNamesNoPathOpensNoDocument) {
    start();
    // The four escapes are bad in different ways: letters that are no digits, one digit, none, and
    // a minus sign that a number parser might take.
    for (const std::string uri : {"file:///a%zz.src", "file:///a%4", "file:///a%", "file:///%-1"}) {
        EXPECT_EQ(open("DEMO:\r\n#", uri), nullptr) << uri;
        const json answer =
            request("textDocument/documentSymbol", {{"textDocument", {{"uri", uri}}}});
        // The name is converted before the map entry is made, so the refused URI is unknown to
        // documentOf and the request gets kInvalidParams.
        EXPECT_EQ(answer["error"]["code"], kInvalidParams) << uri;
    }
    // Proper escapes, with a capital digit among them, still open a document: the name becomes
    // "/work/a b.src", and the list is published and empty.
    EXPECT_EQ(open("DEMO:\r\n#", "file:///work/a%20b%2Esrc"), json::array());
}

TEST_F(ServerTest, AHeaderWithoutContentLengthLosesOnlyItsOwnMessage) {
    start();
    // Without a length the reader cannot tell where this body ends. The framed request that
    // follows must still be found and answered under its own id.
    sendRaw("X-Other: 1\r\n\r\n{\"jsonrpc\": \"2.0\", \"id\": 90, \"method\": \"shutdown\"}");
    const json answer = request("shutdown", nullptr);
    EXPECT_EQ(answer["id"], lastId) << answer.dump();
}

}  // namespace
}  // namespace pelorin::lsp
