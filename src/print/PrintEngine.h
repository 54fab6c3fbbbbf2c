#pragma once

class SpreadGrid;

// Carries out a grid's print action (Action 32) with the grid's print settings:
// lays the table out in pages and prints them on the chosen output (see
// PrintOutput.h) while a box titled with PrintAbortMsg lets the operator stop the job.
void printGrid(SpreadGrid& grid);

// Makes printGrid the print engine of every grid; called once at start-up.
void installPrintEngine();
