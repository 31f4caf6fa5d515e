/*
 * Builds the ready-made snippets from text held in the code. Lists of lines become paragraph
 * nodes, optionally behind a heading, then a document, and builtin() wraps that document with its
 * id, category and target. Lookup by id builds the whole list and takes one snippet out of it, so
 * callers own what they get and can change it without affecting later calls.
 */
#include "snippets/builtin_snippets.hpp"

#include "project/section_documents.hpp"

namespace korvi::snippets {
namespace {

// Built-ins carry this one fixed time, written with "Z".
constexpr std::string_view builtin_time = "2025-01-01T00:00:00Z";

Snippet builtin(std::string_view name, std::string_view title, SnippetCategory category,
                SpineEntryType target, std::string_view description, json::Value content) {
  Snippet snippet;
  snippet.id = "builtin-" + std::string(name);
  snippet.title = std::string(title);
  snippet.category = category;
  snippet.description = std::string(description);
  snippet.content = std::move(content);
  snippet.target = target;
  snippet.created = std::string(builtin_time);
  snippet.modified = std::string(builtin_time);
  snippet.built_in = true;
  return snippet;
}

}  // namespace

// Keeps the order of the lines and drops none, so the result has as many nodes as there are lines.
json::Array lines_to_paragraphs(const std::vector<std::string>& lines) {
  json::Array paragraphs;
  paragraphs.reserve(lines.size());
  for (const std::string& line : lines) paragraphs.push_back(project::paragraph_node(line));
  return paragraphs;
}

json::Value tiptap_doc(const std::vector<std::string>& lines) {
  return project::doc_node(lines_to_paragraphs(lines));
}

// The heading is the first block, so n lines give n + 1 blocks. With no lines the document holds
// the heading alone.
json::Value tiptap_doc_with_heading(std::string_view heading,
                                    const std::vector<std::string>& lines) {
  json::Array blocks{project::heading_node(heading)};
  // The temporary array lives until the loop ends, so its nodes can be moved out instead of
  // copied.
  for (json::Value& paragraph : lines_to_paragraphs(lines)) blocks.push_back(std::move(paragraph));
  return project::doc_node(std::move(blocks));
}

std::vector<Snippet> builtin_snippets() {
  using C = SnippetCategory;
  using T = SpineEntryType;
  std::vector<Snippet> all;
  // Matches the number of push_back calls below. A different number would still work, at the cost
  // of a reallocation or some spare room.
  all.reserve(8);

  // Adjacent string literals join into one, and only a comma starts a new paragraph. The long
  // rights notice is thus a single line, and the page has seven paragraphs. Losing a comma here
  // would merge two paragraphs without a compile error.
  all.push_back(builtin("copyright", "Copyright Page", C::Copyright, T::FrontMatter,
                        "Standard copyright notice with publisher info and ISBN placeholder.",
                        tiptap_doc({
                            "Copyright \u00A9 2025 [Author Name]",
                            "All rights reserved. No part of this publication may be reproduced, "
                            "distributed, or transmitted in "
                            "any form or by any means, including photocopying, recording, or other "
                            "electronic or mechanical "
                            "methods, without the prior written permission of the publisher, "
                            "except in the case of brief "
                            "quotations embodied in critical reviews and certain other "
                            "non-commercial uses permitted by "
                            "copyright law.",
                            "Published by [Publisher Name]",
                            "[Publisher Address]",
                            "ISBN: [978-X-XXXXXX-XX-X]",
                            "First Edition",
                            "Printed in [Country]",
                        })));

  // The book title placeholder is the heading, so it becomes a heading node and the author line a
  // paragraph. The category is Custom.
  all.push_back(builtin("title-page", "Title Page", C::Custom, T::FrontMatter,
                        "Simple title page with book title and author name.",
                        tiptap_doc_with_heading("[Book Title]", {"by [Author Name]"})));

  // No heading here: the document is just two paragraphs, and the word "Dedication" appears in the
  // snippet's title but not on the page.
  all.push_back(builtin("dedication", "Dedication", C::Dedication, T::FrontMatter,
                        "A short dedication page.",
                        tiptap_doc({
                            "For [Name],",
                            "who believed in this story before anyone else did.",
                        })));

  all.push_back(builtin("epigraph", "Epigraph", C::Epigraph, T::FrontMatter,
                        "An opening quotation that sets the tone for the book.",
                        tiptap_doc({
                            "\u201C[Your chosen quotation goes here.]\u201D",
                            "\u2014 [Author], [Source]",
                        })));

  // The heading repeats the snippet's title because the title is stored beside the content and is
  // not part of the document. Three paragraphs follow it.
  all.push_back(
      builtin("about-author", "About the Author", C::AboutAuthor, T::BackMatter,
              "Author biography for the back of the book.",
              tiptap_doc_with_heading("About the Author",
                                      {
                                          "[Author Name] is the author of [previous works or debut "
                                          "novel]. Their writing has appeared in "
                                          "[publications/awards].",
                                          "When not writing, [Author Name] can be found "
                                          "[hobby/interest]. They live in [Location] with "
                                          "[family/pets].",
                                          "Visit [website] or follow @[handle] on social media for "
                                          "updates on upcoming releases.",
                                      })));

  all.push_back(builtin("also-by", "Also By", C::AlsoBy, T::BackMatter,
                        "A list of the author\u2019s other published works.",
                        tiptap_doc_with_heading("Also by [Author Name]",
                                                {
                                                    "[Series Name] Series:",
                                                    "[Book Title 1]",
                                                    "[Book Title 2]",
                                                    "[Book Title 3]",
                                                    "",
                                                    "Standalone Novels:",
                                                    "[Book Title]",
                                                    "",
                                                    "Available at your favourite bookseller.",
                                                })));

  // Five paragraphs follow the heading. Several are split over short literals, and the space at
  // the end of a piece such as "Your " is what keeps the joined words apart.
  all.push_back(builtin(
      "acknowledgements", "Acknowledgements", C::Acknowledgements, T::BackMatter,
      "Thank the people who helped bring the book to life.",
      tiptap_doc_with_heading(
          "Acknowledgements",
          {
              "This book would not have been possible without the help and support of many people.",
              "First and foremost, thank you to [editor/agent name] for [specific contribution]. "
              "Your "
              "[insight/patience/guidance] shaped this story in ways I couldn\u2019t have "
              "imagined.",
              "To my early readers \u2014 [names] \u2014 thank you for your honest feedback and "
              "encouragement "
              "when I needed it most.",
              "To my family and friends, who tolerated the late nights, the absent stares, and the "
              "endless "
              "\u201Cjust one more chapter\u201D \u2014 I owe you everything.",
              "And finally, to you, the reader. Thank you for giving this story your time.",
          })));

  // Comes last in the list although its target is FrontMatter: the order here is the order of the
  // list, while the target says which kind of section the snippet becomes. The last three lines
  // sign the foreword as separate paragraphs.
  all.push_back(builtin(
      "foreword", "Foreword", C::Foreword, T::FrontMatter,
      "A foreword written by someone other than the author.",
      tiptap_doc_with_heading("Foreword", {
                                              "When [Author Name] first asked me to write the "
                                              "foreword for this book, I [reaction].",
                                              "[Body of the foreword \u2014 discuss how you know "
                                              "the author, why this book matters, and what the "
                                              "reader can expect.]",
                                              "[Closing thought or endorsement.]",
                                              "\u2014 [Foreword Author Name]",
                                              "[Title/Credentials]",
                                              "[Date]",
                                          })));

  return all;
}

// Compares the full id, so "builtin-epigraph" is found and "epigraph" is not.
std::optional<Snippet> find_builtin_snippet(std::string_view id) {
  for (Snippet& snippet : builtin_snippets()) {
    // The list is a temporary that ends with this call, so the match is moved out. The explicit
    // move is needed because snippet is a reference.
    if (snippet.id == id) return std::move(snippet);
  }
  return std::nullopt;
}

}  // namespace korvi::snippets
