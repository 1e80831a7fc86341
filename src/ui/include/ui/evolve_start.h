// What the Evolve dialog's Start searches and what its Apply writes: the problem of the
// scene as a load of its text leaves it, of its muscles or of its body with its muscles
// (velk-evolve's --body), or the note that says why the scene cannot be searched; and the
// best candidate written into the scene. Plain C++ and Qt's strings: no widget here.
#pragma once

#include <QString>
#include <QStringList>
#include <variant>

#include "core/model.h"
#include "evolve/genome.h"
#include "evolve/problem.h"
#include "ui/evolve_choices.h"

namespace velk {

// The problem of the scene `loaded` (a load of the scene's text into an empty document) for
// the choices, with a body space for a body search; or, when nothing can be searched, the
// note that says why, in the order velk-evolve checks: the body space (no link, too many
// links to choose from), the links whose muscles change, the rules of the scene's own body.
std::variant<EvolveProblem, QString> StartProblem(const Document& loaded,
                                                  const EvolveChoices& choices);

// Every note StartProblem gives (with the largest numbers it may name), for the room that
// the dialog keeps for its note.
QStringList StartNotes();

// Writes the problem's candidate into the scene: the chosen links' muscle fields, or for a
// body search the vertices and links of the best body with its muscles (those of a load of
// problem.ResultText(best)); the rest of the scene stays as it is.
void ApplyBest(Document& doc, const EvolveProblem& problem, const Candidate& best);

}  // namespace velk
