-- The catalogue database image that a fresh install starts from. No rows: the start-up refresh
-- fills it. Date-times are text "yyyy-MM-dd HH:mm:ss". Ids come from the content host, so the
-- integer primary keys are never generated here.

CREATE TABLE "Rubric" (
  "Id" INTEGER PRIMARY KEY NOT NULL,
  "Label" TEXT NOT NULL,
  "UpdateDate" TEXT NOT NULL,
  "Order" INTEGER
);

CREATE TABLE "Video" (
  "Id" INTEGER PRIMARY KEY NOT NULL,
  "Title" TEXT NOT NULL,
  "UpdateDate" TEXT NOT NULL,
  "VideoUrl" TEXT NOT NULL,
  "ImageUrl" TEXT NOT NULL
);

-- One row per video in a category: "insert or replace" of a link replaces the link of the same
-- video and category, so a new "Order" takes the place of the old one. The ids are never null, so
-- the clean-ups' "NOT IN (SELECT ...)" sub-selects always compare against real ids.
CREATE TABLE "VideoRubricPair" (
  "VideoId" INTEGER NOT NULL,
  "RubricId" INTEGER NOT NULL,
  "Order" INTEGER,
  UNIQUE ("VideoId", "RubricId")
);

-- Serves a category's links in order, and the deletes by category.
CREATE INDEX "VideoRubricPair_RubricId_Order" ON "VideoRubricPair" ("RubricId", "Order");
