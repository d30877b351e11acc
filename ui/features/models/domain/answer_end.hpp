#pragma once
// How an answer that did not fail ended.

enum class AnswerEnd {
    complete,    // the service finished it
    cutAtLimit,  // the service stopped at the length limit: the text is incomplete
    stopped,     // stopped on request before the service finished
};
