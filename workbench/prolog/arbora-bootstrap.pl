% The workbench's side of the Prolog dialogue, run by SWI-Prolog beside arbora:
%
%     swipl -q --no-tty -f none -g main -t halt arbora-bootstrap.pl
%
% arbora writes goals on the interpreter's standard input and reads its
% standard output. The loop below reads one goal (a term ended by a full
% stop), runs it once, prints its bindings ("X = 3."), "true." or "false.",
% and then the prompt "?- ", which tells the workbench that the answer is
% complete. A syntax error or an exception is reported on standard output
% with "ERROR: " before each line, and the loop goes on: bad input never ends
% it. "halt." and the end of the input end the interpreter.
%
% Besides the dialogue itself this file defines:
%   interactive(Mode)  accepted as the workbench's first start goal;
%   system(Checker)    loads the Prolog file Checker (or Checker.pl) from the
%                      working directory when there is one, and succeeds
%                      either way (the second start goal is
%                      system(my_checker));
%   answer(Term)       writes Term framed by "begin message" and "end
%                      message": the workbench gives such a text to the node
%                      that asked (a filtered tag becomes the text) or shows
%                      it in a notice.

main :-
    prompt(_, ''),
    dialogue.

dialogue :-
    read_goal(Goal, Bindings),
    (   Goal == end_of_file
    ->  true
    ;   run_goal(Goal, Bindings),
        write('?- '),
        flush_output,
        dialogue
    ).

% A goal that cannot be read is reported and leaves the goal `true`, which
% prints nothing more.
read_goal(Goal, Bindings) :-
    catch(read_term(user_input, Goal, [variable_names(Bindings)]), Error,
          ( report(Error), Goal = '$arbora_unread', Bindings = [] )).

run_goal('$arbora_unread', _) :- !.
run_goal(Goal, Bindings) :-
    catch(( call(Goal) -> show_bindings(Bindings) ; write('false.'), nl ),
          Error,
          rethrow_or_report(Error)).

% Halting may unwind the stack with an exception: it must pass.
rethrow_or_report(Error) :-
    (   Error = unwind(_)
    ->  throw(Error)
    ;   report(Error)
    ).

% Variables left unbound are not shown; in the values they show by name.
show_bindings(Bindings) :-
    exclude(unbound, Bindings, Shown),
    (   Shown == []
    ->  write('true.'), nl
    ;   show_binding_list(Shown, Bindings)
    ).

unbound(_=Value) :- var(Value).

show_binding_list([Name=Value|More], Names) :-
    format("~w = ", [Name]),
    write_term(Value, [quoted(true), variable_names(Names)]),
    (   More == []
    ->  write('.'), nl
    ;   write(','), nl,
        show_binding_list(More, Names)
    ).

report(Error) :-
    (   catch('$messages':translate_message(Error, Lines, []), _, fail)
    ->  true
    ;   Lines = ['~q'-[Error]]
    ),
    print_message_lines(user_output, 'ERROR: ', Lines),
    flush_output.

interactive(_).

system(Checker) :-
    (   absolute_file_name(Checker, File,
                           [ file_type(prolog), access(read), file_errors(fail) ])
    ->  consult(File)
    ;   true
    ).

answer(Term) :-
    write('begin message'),
    write(Term),
    write('end message').
