/*
 * Builds the problem a search starts from out of the loaded document and the choices, or gives the
 * sentence that says why no search can start, and later writes the best candidate into a document.
 * With a body space set the candidate describes vertices and links, without one only values for
 * the chosen links. ApplyBest branches on that same pointer, so it must get the problem the
 * candidate was found with.
 */
#include "ui/evolve_start.h"

#include <memory>
#include <string>
#include <utility>

#include "evolve/body.h"
#include "files/scene_reader.h"

namespace velk {
namespace {

const char* const kNoMuscle =
    "The scene has no muscle (no link with a strength): choose All links.";
const char* const kNoLink = "The scene has no link.";
const char* const kBrokenBody =
    "The scene's body breaks the rules: a vertex unlinked, too low, in a block or near another.";

// BodySpace::Make's reason as a sentence: "has no link" is the scene's, anything else is
// said as it stands.
QString BodySpaceNote(const std::string& why) {
  // A reason "has 5 links" becomes "The scene has 5 links.", and "the body reach must be 1..1000"
  // becomes "The body reach must be 1..1000."; the check for empty text guards the access to its
  // first character.
  QString text = QString::fromStdString(why);
  if (text.startsWith("has ")) return "The scene " + text + ".";
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text + ".";
}

}  // namespace

std::variant<EvolveProblem, QString> StartProblem(const Document& loaded,
                                                  const EvolveChoices& choices) {
  EvolveProblem problem = MakeProblem(loaded, choices.links, choices.trial());
  if (choices.bodies) {
    auto space = BodySpace::Make(problem.trialBase, choices.body(), choices.links);
    if (const auto* why = std::get_if<std::string>(&space)) return BodySpaceNote(*why);
    problem.body = std::make_shared<const BodySpace>(std::move(std::get<BodySpace>(space)));
  }
  if (problem.links.empty())
    return QString(choices.links == LinkChoice::Muscles ? kNoMuscle : kNoLink);
  if (problem.body && !problem.body->Valid(problem.body->Seed())) return QString(kBrokenBody);
  return problem;
}

QStringList StartNotes() {
  // The most links a body space may offer: every pair of a full table of vertices.
  const std::string most = "has " + std::to_string(MaxVertices * (MaxVertices - 1) / 2) +
                           " links to choose from, more than the " + std::to_string(MaxLinks) +
                           " a scene holds";
  return {kNoMuscle, kNoLink, kBrokenBody, BodySpaceNote(most),
          BodySpaceNote("the body reach must be 1..1000")};
}

void ApplyBest(Document& doc, const EvolveProblem& problem, const Candidate& best) {
  if (!problem.body) {
    ApplyCandidate(doc, problem.links, best);
    return;
  }
  // The result is loaded into a document of its own, so that only its vertices and links reach doc
  // and the other contents of doc stay as they are.
  Document body;
  LoadDocument(body, problem.ResultText(best));
  doc.Vertices = body.Vertices;
  doc.Links = body.Links;
}

}  // namespace velk
