#pragma once
// The local model server's handling of model names, as the real one does it:
// GET /api/tags lists the installed models, and POST /api/generate answers
// only for an installed model, reading a name without a tag as that name
// with ":latest"; any other name gets 404 with an "error" body.

#include <QStringList>

#include "fake_http_server.hpp"

// Routes both paths on server; an installed model's answer is answer.
void serveInstalledModels(FakeHttpServer& server, const QStringList& installed, ScriptedResponse answer);
