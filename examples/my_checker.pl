% my_checker.pl: the checker of the formulas of the example corpus
% travel.corpus (what callers said to a train-timetable information service).
%
% Loaded by the workbench's interpreter at start (its start goal
% system(my_checker) loads my_checker.pl from the working directory), and run
% by update_check, the checker program of the Info-format export.
%
%   well_formed(F)   F is a formula of the travel domain (below).
%   check(F)         an evaluation predicate: answers "well formed" or
%                    "not well formed" to the workbench.
%   flat(F)          a filter: answers F with every and(...) inside an
%                    and(...) merged into it, and(a,and(b,c)) as and(a,b,c).
%
% The formulas of the domain:
%   and(F1, ..., Fn)            n >= 2 formulas
%   wants(F), correction(F), denial(F), correction(Place)
%   ask(departure, F), ask(exists, F)
%   origin(Place), destination(Place), arrival(Time)
%   a time: time(Clock), about(Clock), before(Clock)
%   a day: today, tomorrow, a weekday (monday ... sunday), next(Weekday)
%   morning, afternoon, evening, next, yes, no, bye, thanks
% where Clock is hour(H), past(H,30), to(H,15) or clock(H,M), H an hour from 1
% to 12 and M one of 10, 15, 20, 30, 45; Place is a station of the corpus.

well_formed(F) :-
    formula(F).

formula(F) :- var(F), !, fail.
formula(F) :-
    compound(F),
    compound_name_arguments(F, and, Args),
    Args = [_, _|_], !,
    forall(member(A, Args), formula(A)).
formula(wants(F)) :- !, formula(F).
formula(correction(F)) :- !, ( place(F) -> true ; formula(F) ).
formula(denial(F)) :- !, formula(F).
formula(ask(Q, F)) :- !, atom(Q), memberchk(Q, [departure, exists]), formula(F).
formula(origin(P)) :- !, place(P).
formula(destination(P)) :- !, place(P).
formula(arrival(T)) :- !, time(T).
formula(F) :- time(F), !.
formula(F) :- day(F), !.
formula(F) :- atom(F), memberchk(F, [morning, afternoon, evening, next, yes, no, bye, thanks]).

time(T) :- nonvar(T), T =.. [Kind, Clock], memberchk(Kind, [time, about, before]), clock(Clock).

clock(C) :- var(C), !, fail.
clock(hour(H)) :- hour(H).
clock(past(H, 30)) :- hour(H).
clock(to(H, 15)) :- hour(H).
clock(clock(H, M)) :- hour(H), integer(M), memberchk(M, [10, 15, 20, 30, 45]).

hour(H) :- integer(H), between(1, 12, H).

day(D) :- atom(D), memberchk(D, [today, tomorrow]), !.
day(D) :- weekday(D), !.
day(next(D)) :- weekday(D).

weekday(D) :-
    atom(D),
    memberchk(D, [monday, tuesday, wednesday, thursday, friday, saturday, sunday]).

place(P) :-
    atom(P),
    memberchk(P, [ alkmaar, amersfoort, amsterdam, arnhem, breda, delft, den_bosch,
                   den_haag, deventer, eindhoven, enschede, gouda, groningen, haarlem,
                   hilversum, leiden, maastricht, nijmegen, rotterdam, schiphol, tilburg,
                   utrecht, zwolle ]).

check(F) :-
    (   well_formed(F)
    ->  answer('well formed')
    ;   answer('not well formed')
    ).

flat(F) :-
    flattened(F, G),
    answer(G).

flattened(F, F) :- \+ compound(F), !.
flattened(F, G) :-
    compound_name_arguments(F, Name, Args0),
    maplist(flattened, Args0, Args1),
    (   Name == and
    ->  foldl(merge_and, Args1, [], Rev), reverse(Rev, Args)
    ;   Args = Args1
    ),
    compound_name_arguments(G, Name, Args).

merge_and(A, Acc, Out) :-
    (   compound(A), compound_name_arguments(A, and, Inner)
    ->  reverse(Inner, RevInner), append(RevInner, Acc, Out)
    ;   Out = [A|Acc]
    ).
